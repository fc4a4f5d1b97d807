/*
 * Judges a finished player run by what it left behind and runs the gamedata tool for the tests.
 * ReadText brings in scripts, captures and tool output alike. The report is split into lines and
 * held against a table of permitted start-up entries, and EndedCleanly joins what remains with the
 * process status, trace, output and message boxes into one verdict. Captures are decoded and
 * repacked as frames for the golden comparison. The table and the back-end list are built on first
 * use and not changed afterwards.
 */
#include "tests/e2e/e2e_run.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/frame.h"
#include "platform/image/image_file.h"
#include "platform/process.h"
#include "tests/support/play/golden.h"

namespace {

// Binary mode keeps carriage returns and PNG bytes as they are. A file that cannot be opened gives
// an empty string, which callers have to notice themselves.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Accepts LF and CRLF endings. Blank lines in between are kept, but a final line feed adds no
// empty line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The entries of the start-up report (see e2e_run.h).
const std::vector<std::regex>& StartupEntries() {
    // Compiled once, as every report line is tried against them. Matching works on UTF-8 bytes, so
    // \S+ takes a mark such as ○ as its three bytes.
    static const std::vector<std::regex> entries = [] {
        std::vector<std::regex> r;
        for (const char* pattern : {
                 R"(App : ver \d+)",
                 R"(OS : .*)",
                 R"(CPU : .*)",
                 R"((Mem|Vir) (Total|Free) : [0-9. ]+MB)",
                 R"(HD Free : [0-9. ]+MB)",
                 R"(Device HAL-(HARD|SOFT))",
                 R"(P8|R5G6B5|A1R5G5B5|X8R8G8B8|A8R8G8B8)",
                 R"(Mode : (Window|Fullscreen))",
                 R"(Bpp : \d+)",
                 R"(VRAM (Total|Free) : [0-9.]+MB)",
                 R"(RR : \d+)",
                 R"(SDL \d+\.\d+\.\d+)",
                 R"(TextureMem : \d+MB)",
                 "---\xE3\x83\x87\xE3\x83\x90\xE3\x82\xA4\xE3\x82\xB9\\d+",  // ---デバイスN
                 R"(Description : .*)",
                 R"(Driver : .*)",
                 R"(TextureMax(Size|Blend) : \(\d+,\d+\))",
                 R"(D3D[A-Z0-9_]+)",
                 // "AU-SU？ AU-TE× ": two letters, a mark of ○, × or ？ and a blank.
                 R"([A-Z]{2}-SU\S+ [A-Z]{2}-TE\S+ ?)",
                 R"(Font16 : \d+)",
             }) {
            r.emplace_back(pattern);
        }
        return r;
    }();
    return entries;
}

}  // namespace

const std::vector<BackendCase>& Backends() {
    // The sample's own settings, music on, for each back end.
    static const std::vector<BackendCase> cases = {
        {"d3d32", "Direct3D=1\r\nBgm=1\r\nWindowMode=1\r\nBpp=0\r\nFrameRate=60\r\nVSync=1\r\nTestMode=0\r\nExit\r\n"},
        {"dd32", "Direct3D=0\r\nBgm=1\r\nWindowMode=0\r\nBpp=32\r\nFrameRate=60\r\nVSync=1\r\nTestMode=0\r\nExit\r\n"},
        {"dd8", "Direct3D=0\r\nBgm=1\r\nWindowMode=0\r\nBpp=8\r\nFrameRate=60\r\nVSync=1\r\nTestMode=0\r\nExit\r\n"},
    };
    return cases;
}

// GoogleTest puts this into the test's name, so the names must be unique and hold only letters,
// digits and underscores.
std::string BackendName(const ::testing::TestParamInfo<BackendCase>& info) { return info.param.name; }

std::string ReadScript(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(GAME_SOURCE_DIR) / "tests" / "e2e" / "scripts" / (name + ".txt");
    std::string text = ReadText(path);
    // A missing script and an empty one look the same here. The test is marked as failed, but the
    // empty text is still returned.
    EXPECT_FALSE(text.empty()) << path;
    return text;
}

std::vector<std::string> ErrorLines(const std::string& report) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(report)) {
        if (line.empty()) continue;
        bool entry = false;
        // regex_match must cover the whole line, so "Bpp : 32" passes while "Bpp : 32 and more" is
        // an error.
        for (const std::regex& r : StartupEntries()) entry = entry || std::regex_match(line, r);
        if (!entry) errors.push_back(line);
    }
    return errors;
}

::testing::AssertionResult EndedCleanly(PlayerRun& run, const platform::ProcessEnd& end) {
    // Collects every reason instead of stopping at the first, so one failure message shows the
    // whole state of the run.
    std::ostringstream why;
    if (!end.ended) why << "the player did not end; ";
    if (end.exitCode != 0 || end.signal != 0) why << "status " << end.exitCode << ", signal " << end.signal << "; ";
    for (const std::string& line : run.Trace())
        if (line.rfind("failure ", 0) == 0) why << "the script: " << line << "; ";
    // Asked for separately, because a status of 0 does not show that the program went through its
    // close sequence.
    if (!run.TraceHas("close")) why << "no close sequence; ";
    if (!run.Output().empty()) why << "output: " << run.Output() << "; ";
    if (!run.Boxes().empty()) why << "message boxes: " << run.Boxes() << "; ";
    for (const std::string& line : ErrorLines(run.Report())) why << "report: " << line << "; ";
    if (why.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.str();
}

::testing::AssertionResult CaptureMatches(const PlayerRun& run, const std::string& capture,
                                          const std::string& golden) {
    const std::string bytes = ReadText(run.Capture(capture));
    // A capture that was never written arrives as no bytes and fails to decode, so it is reported
    // below just like a damaged one.
    auto image = platform::DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!image) return ::testing::AssertionFailure() << "no capture " << run.Capture(capture);
    platform::Frame frame;
    frame.width = image->width;
    frame.height = image->height;
    frame.format = platform::PixelFormat::XRGB8888;
    frame.pixels.resize(image->argb.size() * 4);
    // Unpacks each pixel from its lowest byte up, whatever the host's byte order: 0x00112233
    // becomes 33 22 11 00, that is blue, green, red and the unused byte.
    for (size_t i = 0; i < image->argb.size(); ++i)
        for (int b = 0; b < 4; ++b) frame.pixels[i * 4 + b] = uint8_t(image->argb[i] >> (8 * b));
    return MatchesGolden(frame, golden);
}

ToolResult RunGamedata(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    platform::ProcessOptions options;
    options.args = {GAMEDATA_PATH};
    options.args.insert(options.args.end(), args.begin(), args.end());
    // Calls with the same folder share this file, but each result holds its own copy of the text.
    options.outputFile = (folder / "gamedata.txt").string();
    platform::ChildProcess tool;
    ToolResult result;
    // A tool that does not start leaves exitCode at -1 and the output empty, so a check for status
    // 0 fails.
    if (!tool.Start(options)) return result;
    result.exitCode = tool.Wait(60000).exitCode;
    // Read only after the wait, when the tool has had its time to write.
    result.output = ReadText(folder / "gamedata.txt");
    return result;
}

// The matching line itself is included. It is a plain prefix test, so "turn 1" also finds "turn
// 11". Without a match the result is empty, and a search in it for a later event fails as it
// should.
std::vector<std::string> TraceFrom(const std::vector<std::string>& trace, const std::string& prefix) {
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].rfind(prefix, 0) == 0) return std::vector<std::string>(trace.begin() + long(i), trace.end());
    return {};
}
