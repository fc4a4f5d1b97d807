/*
 * Passes diagnostic lines to one process-wide callback; with none installed a line is dropped.
 */
#include "platform/diagnostics.h"

#include <mutex>

namespace platform {
namespace {
std::mutex g_lock;
std::function<void(std::string_view)> g_sink;
}  // namespace

void SetDiagnosticSink(std::function<void(std::string_view)> sink) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_sink = std::move(sink);
}

void ReportDiagnostic(std::string_view line) {
    // Copied under the lock, called after it, so a sink may itself report.
    std::function<void(std::string_view)> sink;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        sink = g_sink;
    }
    if (sink) sink(line);
}

}  // namespace platform
