/*
 * Turns printf-style calls into bounded CP932 text and sends it to the report file, the trace
 * file, a message box or several of these. The report and trace paths, the trace flags and the box
 * hook sit in one state object under one mutex. CreateReportLog has to succeed before report lines
 * are kept, and SetTraceLog has to enable tracing before trace lines are. Functions that combine
 * outputs format once, then hand the finished text on, taking the lock anew for each output.
 */
#include "engine/util/log.h"

#include <cstdio>

#include <cstdarg>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/util/format.h"
#include "platform/close_request.h"
#include "platform/diagnostics.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Counts the terminating NUL, so a formatted text keeps at most 1023 bytes. Line ends are added
// after formatting and are therefore never cut off.
constexpr size_t kLogBuffer = 1024;

struct LogState {
    std::mutex lock;
    // Empty until CreateReportLog succeeds; until then every report call returns false and writes
    // nothing.
    std::optional<std::filesystem::path> reportPath;
    bool traceEnabled = false;
    std::string tracePath;
    std::optional<std::filesystem::path> traceReal;
    // False means the next trace line must resolve tracePath and empty the file before appending.
    bool traceWritten = false;
    BoxRouter router;
};

// Built at the first call, so code running in another file's static initialiser can already log.
LogState& State() {
    static LogState state;
    return state;
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

bool AppendReport(const std::string& text) {
    LogState& st = State();
    std::lock_guard<std::mutex> guard(st.lock);
    if (!st.reportPath) return false;
    return platform::AppendToFile(*st.reportPath, Bytes(text));
}

std::string FormatArgs(const char* format, va_list args) {
    return FormatBounded(kLogBuffer, format, args);
}

// A log of a game folder from someone else may stand as a link to a file of
// the user's; the log then starts as a file of its own.
void ReportReplacedLink(const std::string& path) {
    // Takes the state lock through ReportLog. The mutex is not recursive, so callers must have
    // released it first.
    ReportLog("%s : was a link; a new file replaces the link", path.c_str());
}

}  // namespace

bool CreateReportLog(const char* path) {
    auto real = platform::GameFolder().ForWrite(path ? path : "");
    bool replacedLink = false;
    if (!real || !platform::TruncateFile(*real, &replacedLink)) return false;
    {
        LogState& st = State();
        std::lock_guard<std::mutex> guard(st.lock);
        // Set only after the file was emptied, so a failed call leaves an earlier report path in
        // use.
        st.reportPath = *real;
    }
    // The precision carries the length because a string_view need not end in a NUL. Installed
    // after the path is set, so diagnostics that arrive from here on have a file to go to.
    platform::SetDiagnosticSink([](std::string_view line) { ReportLog("%.*s", static_cast<int>(line.size()), line.data()); });
    if (replacedLink) ReportReplacedLink(path);
    return true;
}

bool ReportLogRaw(const std::string& text) { return AppendReport(text); }

bool ReportLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    return AppendReport(text + "\n");
}

bool ReportLogAndTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    bool ok = AppendReport(text + "\n");
    TraceLog(text.c_str());
    return ok;
}

bool ReportLogAndBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    bool ok = AppendReport(text + "\n");
    TraceLog(text.c_str());
    ErrorBox(text.c_str());
    return ok;
}

// Clearing traceReal and traceWritten makes the next traced line start its file afresh, even when
// the path is the same as before.
void SetTraceLog(int enable, const char* path) {
    LogState& st = State();
    std::lock_guard<std::mutex> guard(st.lock);
    st.traceEnabled = enable != 0;
    st.tracePath = path ? path : "";
    st.traceReal.reset();
    st.traceWritten = false;
}

bool IsTraceLogEnabled() {
    LogState& st = State();
    std::lock_guard<std::mutex> guard(st.lock);
    return st.traceEnabled;
}

int TraceLog(const char* text) {
    LogState& st = State();
    // A unique_lock, because it has to be released before ReportReplacedLink locks the same mutex
    // again.
    std::unique_lock<std::mutex> guard(st.lock);
    if (!st.traceEnabled) return 0;
    std::string line = std::string(text ? text : "") + "\n";
    bool replacedLink = false;
    if (!st.traceWritten) {
        // The first line of a run starts the file afresh.
        st.traceReal = platform::GameFolder().ForWrite(st.tracePath);
        // On failure traceWritten stays false, so the next line tries to open and empty the file
        // again.
        if (!st.traceReal || !platform::TruncateFile(*st.traceReal, &replacedLink)) return 0;
        st.traceWritten = true;
    }
    int written = platform::AppendToFile(*st.traceReal, Bytes(line)) ? 1 : 0;
    std::string tracePath = st.tracePath;
    guard.unlock();
    if (replacedLink) ReportReplacedLink(tracePath);
    return written;
}

int TraceLogText(const char* text) { return TraceLog(text); }

void TraceLogF(const char* format, ...) {
    // Skips the formatting work while tracing is off; TraceLog checks the flag again under its own
    // lock.
    if (!IsTraceLogEnabled()) return;
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    TraceLog(text.c_str());
}

void TraceLogFatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    TraceLog(text.c_str());
    // The trace log is off in the player: without this the reason of the
    // close would be written nowhere.
    std::fprintf(stderr, "%s\n", sjis::ToUtf8(text).c_str());
    platform::PostCloseRequest();
}

void SetFullScreenBoxRouter(BoxRouter router) {
    LogState& st = State();
    std::lock_guard<std::mutex> guard(st.lock);
    st.router = std::move(router);
}

int ShowMessageBox(const char* text, const char* caption, int type) {
    BoxRouter router;
    {
        LogState& st = State();
        std::lock_guard<std::mutex> guard(st.lock);
        // Copied under the lock and called without it: the router may itself log or replace the
        // hook without deadlock, and a hook removed meanwhile stays alive for this call.
        router = st.router;
    }
    if (router) return router(text, caption, type);
    // Without a router, every type other than MB_YESNO gets a plain OK box.
    auto buttons = type == MB_YESNO ? platform::BoxButtons::YesNo : platform::BoxButtons::Ok;
    return static_cast<int>(platform::ShowBox(text ? text : "", caption ? caption : "", buttons));
}

int ErrorBox(const char* text) { return ShowMessageBox(text, sjis::SJ("エラー").c_str(), MB_OK); }

int ErrorBoxF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    return ErrorBox(text.c_str());
}

int DebugErrorBoxF(const char* format, ...) {
    // Returns 0 with no box shown while tracing is off; 0 is none of the ID constants, so it can
    // be told from an answer.
    if (!IsTraceLogEnabled()) return 0;
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    return ErrorBox(text.c_str());
}

void OutOfMemoryExit() {
    ErrorBox(sjis::SJ("メモリが不足しています！").c_str());
    platform::PostCloseRequest();
}
