// The play-through once in a real window: SDL's X11 video driver on an X
// server of its own (Xvfb, which picks a free display itself), on the
// virtual clock as the headless runs, its pictures compared with the same
// goldens. Skipped where Xvfb is not installed.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/env.h"
#include "platform/process.h"
#include "tests/e2e/e2e_run.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kRunTimeoutMs = 600000;  // a sanitizer build on a busy machine

// Xvfb on the PATH, or empty.
std::string FindXvfb() {
    const std::string path = platform::GetEnv("PATH").value_or("/usr/bin:/bin");
    size_t from = 0;
    while (from <= path.size()) {
        const size_t colon = std::min(path.find(':', from), path.size());
        const std::filesystem::path candidate = std::filesystem::path(path.substr(from, colon - from)) / "Xvfb";
        std::error_code ec;
        if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
        from = colon + 1;
    }
    return {};
}

// An X server for the test: started with -displayfd, it writes the number of
// the display it took once it accepts clients.
class VirtualScreen {
public:
    bool Start(const std::string& program, const std::filesystem::path& folder) {
        m_numberFile = folder / "display.txt";
        platform::ProcessOptions options;
        options.args = {program, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        options.outputFile = m_numberFile.string();
        if (!m_server.Start(options)) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until && m_server.Running()) {
            std::ifstream in(m_numberFile);
            std::string first;
            if (std::getline(in, first) && !first.empty() && in) {
                m_display = ":" + first;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    ~VirtualScreen() {
        if (!m_server.Running()) return;
        m_server.Terminate();
        m_server.Wait(10000);
    }
    const std::string& Display() const { return m_display; }

private:
    platform::ChildProcess m_server;
    std::filesystem::path m_numberFile;
    std::string m_display;
};

TEST(RealWindow, ThePlayThroughInAnX11WindowShowsTheHeadlessPictures) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no real window to play in";
    TempFolder folder;
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(xvfb, folder.Path())) << "Xvfb did not start";

    const BackendCase& direct3d = Backends().front();
    auto inTheWindow = [&](PlayerRun& run) {
        run.SetEnv("SDL_VIDEODRIVER", "x11");
        run.SetEnv("DISPLAY", screen.Display());
        // Built with the sanitizers, the program is still checked for bad
        // memory use, but not for leaks: SDL's X11 driver loads the X and
        // D-Bus libraries at run time and unloads them at its end, so what
        // they keep cannot even be named. The headless runs check the
        // program's own leaks.
        run.SetEnv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    };
    PlayerRun first;
    first.Write("System.ini", direct3d.systemIni);
    inTheWindow(first);
    ASSERT_TRUE(first.Start(ReadScript("forest")));
    ASSERT_TRUE(EndedCleanly(first, first.Wait(kRunTimeoutMs)));
    EXPECT_NE(first.Report().find("Driver : x11"), std::string::npos) << first.Report();
    for (const char* name : {"message", "prep", "move-range", "shop", "battle-hit", "stage-clear", "camp-status"})
        EXPECT_TRUE(CaptureMatches(first, name, std::string("play-") + name + "-" + direct3d.name));
    EXPECT_TRUE(CaptureMatches(first, "title", std::string("title-") + direct3d.name));
    EXPECT_TRUE(CaptureMatches(first, "worldmap", std::string("worldmap-") + direct3d.name));

    PlayerRun second(first);
    inTheWindow(second);
    second.AddArg("--testplay");
    ASSERT_TRUE(second.Start(ReadScript("fort")));
    ASSERT_TRUE(EndedCleanly(second, second.Wait(kRunTimeoutMs)));
    EXPECT_TRUE(second.TraceHas("state 3 27 2"));
}

}  // namespace
