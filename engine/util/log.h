#pragma once
// The report log (Report_Game.txt, always written, empty at the start of each
// run) and the trace log (EC_Game.txt, off in this program), and the message
// boxes. Every text is CP932; a text formatted once is passed on as "%s",
// never used as a format again. Each report line is one open-append-close
// under one process-wide lock, so lines from several threads stay whole and a
// crash loses nothing before the last line.

#include <functional>
#include <string>

#define GAME_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Report log.
bool CreateReportLog(const char* path);
bool ReportLog(const char* format, ...) GAME_PRINTF(1, 2);
bool ReportLogAndTrace(const char* format, ...) GAME_PRINTF(1, 2);
bool ReportLogAndBox(const char* format, ...) GAME_PRINTF(1, 2);
// Appends raw text (already holding its line ends) to the report log.
bool ReportLogRaw(const std::string& text);

// Trace log.
void SetTraceLog(int enable, const char* path);
bool IsTraceLogEnabled();
int TraceLog(const char* text);
int TraceLogText(const char* text);
void TraceLogF(const char* format, ...) GAME_PRINTF(1, 2);
// Traces the text, then asks the program to close whether or not tracing is on.
void TraceLogFatal(const char* format, ...) GAME_PRINTF(1, 2);

// Message boxes. Types and results are those of the Windows box.
constexpr int MB_OK = 0;
constexpr int MB_YESNO = 4;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// While the drawing layer runs full screen it routes boxes through its own
// dialog mode; it installs this hook (null to remove).
using BoxRouter = std::function<int(const char* text, const char* caption, int type)>;
void SetFullScreenBoxRouter(BoxRouter router);

int ShowMessageBox(const char* text, const char* caption, int type);
int ErrorBox(const char* text);
int ErrorBoxF(const char* format, ...) GAME_PRINTF(1, 2);
int DebugErrorBoxF(const char* format, ...) GAME_PRINTF(1, 2);
void OutOfMemoryExit();
