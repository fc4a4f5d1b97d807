// The player program as a user meets it, measured by running it on the
// sample game with the harness's scripts of tests/e2e/scripts:
//   StartUp        real time from starting the program to its first
//                  presented frame (10 runs; the median is the figure), and
//                  the program's own measure of it ("first present" of the
//                  trace, from its start-up code)
//   PlayThrough    the whole scripted play-through (the forest run and the
//                  fort run on one game folder, on the virtual clock) for
//                  each back end: its real time, the peak resident memory of
//                  the two runs, and the frames per second each scene drew
//                  (the harness's "frames" lines: presents over the real
//                  time spent there)
//
//   ./build.sh bench   (or build-bench/bench/bench_play_through)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "tools/gamedata/sample/make_sample.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Script(const std::string& name) {
    return ReadText(fs::path(GAME_SOURCE_DIR) / "tests" / "e2e" / "scripts" / (name + ".txt"));
}

// The sample game, written once; every run plays a copy of it.
const fs::path& SampleGame() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / "bench_play_through_sample";
        fs::remove_all(f);
        std::string error;
        if (!sample::MakeSample(f, error)) return fs::path();
        return f;
    }();
    return folder;
}

const char* const kSystemIni[] = {
    "Direct3D=1\r\nBgm=1\r\nWindowMode=1\r\nBpp=0\r\nFrameRate=60\r\nVSync=1\r\nTestMode=0\r\nExit\r\n",
    "Direct3D=0\r\nBgm=1\r\nWindowMode=0\r\nBpp=32\r\nFrameRate=60\r\nVSync=1\r\nTestMode=0\r\nExit\r\n",
    "Direct3D=0\r\nBgm=1\r\nWindowMode=0\r\nBpp=8\r\nFrameRate=60\r\nVSync=1\r\nTestMode=0\r\nExit\r\n",
};
const char* const kBackendNames[] = {"Direct3D", "DirectDraw 32-bit", "DirectDraw 8-bit"};

// One game folder and the player runs on it, headless as the tests run it.
class Runs {
public:
    explicit Runs(const std::string& name) : m_root(fs::temp_directory_path() / ("bench_play_through_" + name)) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fs::copy(SampleGame(), m_root / "game", fs::copy_options::recursive);
    }
    ~Runs() { fs::remove_all(m_root); }

    void WriteGameFile(const std::string& name, const std::string& text) { WriteText(m_root / "game" / name, text); }

    bool Start(const std::string& script, bool virtualClock, const std::vector<std::string>& args = {}) {
        ++m_run;
        WriteText(Files() / "script.txt", script);
        fs::remove(Files() / "trace.txt");
        platform::ProcessOptions options;
        options.args = {GAME_PLAYER_PATH};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.args.push_back((m_root / "game").string());
        options.env = {
            {"GAME_HEADLESS", "1"},
            {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"GAME_INSTANCE_LOCK", (m_root / "instance.lock").string()},
            {"GAME_SEED", "1"},
            {"GAME_SCRIPT", (Files() / "script.txt").string()},
            {"GAME_TRACE", (Files() / "trace.txt").string()},
            {"GAME_CAPTURE_DIR", (Files() / "captures").string()},
            {"GAME_BOX_LOG", (Files() / "boxes.txt").string()},
        };
        if (virtualClock) options.env["GAME_VIRTUAL_CLOCK"] = "1";
        options.outputFile = (Files() / "output.txt").string();
        return m_child.Start(options);
    }
    platform::ProcessEnd Wait() { return m_child.Wait(600000); }
    std::string Trace() const { return ReadText(Files() / "trace.txt"); }

private:
    fs::path Files() const {
        const fs::path f = m_root / ("run" + std::to_string(m_run));
        fs::create_directories(f);
        return f;
    }
    fs::path m_root;
    int m_run = 0;
    platform::ChildProcess m_child;
};

// The number after prefix in the first line starting with it, or -1.
double NumberAfter(const std::string& trace, const std::string& prefix) {
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
    return -1;
}

void StartUp(benchmark::State& state) {
    Runs runs("start_up");
    runs.WriteGameFile("System.ini", kSystemIni[0]);
    double inProgram = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!runs.Start("wait scene 0 state 1\nclose\n", false)) {
            state.SkipWithError("the player did not start");
            return;
        }
        // The trace holds the line once the first frame has been presented.
        auto shown = Clock::now();
        for (;;) {
            const std::string trace = runs.Trace();
            if (trace.find("first present ") != std::string::npos) {
                shown = Clock::now();
                inProgram = NumberAfter(trace, "first present ");
                break;
            }
            if (Clock::now() - start > std::chrono::seconds(30)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        if (runs.Wait().exitCode != 0) state.SkipWithError("the player did not end cleanly");
    }
    state.counters["in_program_ms"] = inProgram;
}

BENCHMARK(StartUp)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PlayThrough(benchmark::State& state) {
    const size_t backend = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        Runs runs("backend" + std::to_string(backend));
        runs.WriteGameFile("System.ini", kSystemIni[backend]);
        const auto start = Clock::now();
        int64_t peakKb = 0;
        std::map<std::string, std::pair<double, double>> frames;  // kind: frames, ms
        const struct {
            const char* script;
            std::vector<std::string> args;
        } parts[] = {{"forest", {}}, {"fort", {"--testplay"}}};
        for (const auto& part : parts) {
            if (!runs.Start(Script(part.script), true, part.args)) {
                state.SkipWithError("the player did not start");
                return;
            }
            const platform::ProcessEnd end = runs.Wait();
            if (!end.ended || end.exitCode != 0) {
                state.SkipWithError((std::string("the ") + part.script + " run did not end cleanly").c_str());
                return;
            }
            peakKb = std::max(peakKb, end.peakResidentKb);
            std::istringstream in(runs.Trace());
            for (std::string line; std::getline(in, line);) {
                // "frames KIND N in T ms"
                std::istringstream words(line);
                std::string tag, kind, inWord;
                double n = 0, ms = 0;
                if (words >> tag >> kind >> n >> inWord >> ms && tag == "frames" && inWord == "in") {
                    frames[kind].first += n;
                    frames[kind].second += ms;
                }
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
        for (const auto& [kind, count] : frames) {
            if (count.second > 0) state.counters["fps_" + kind] = count.first / (count.second / 1000.0);
        }
        state.SetLabel(kBackendNames[backend]);
    }
}

BENCHMARK(PlayThrough)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
