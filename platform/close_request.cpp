/*
 * Holds one process-wide callback and hands close requests to it, counting them even when no
 * callback is installed.
 */
#include "platform/close_request.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {
std::mutex g_lock;
std::function<void()> g_sink;
std::atomic<uint64_t> g_posted{0};
}  // namespace

void SetCloseRequestSink(std::function<void()> sink) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_sink = std::move(sink);
}

void PostCloseRequest() {
    ++g_posted;
    // Calling a copy outside the lock lets the sink call SetCloseRequestSink without deadlock.
    std::function<void()> sink;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        sink = g_sink;
    }
    if (sink) sink();
}

uint64_t CloseRequestsPosted() { return g_posted; }

}  // namespace platform
