// The program's start-up on the sample game, as far as its first frame: the
// settings, the drawing layer with its bitmaps, the fonts, the sound effects,
// music (with the General MIDI synthesiser) and the database, then one frame
// of the title. Each counter is milliseconds of one start-up:
//   startup_ms      InitGame and the first frame, what the player waits for;
//   surfaces_ms     the layer's loading of all 23 surfaces of the table
//                   (DDLoadSurfaces), measured on its own afterwards;
//   synth_ready_ms  from the start until the music can sound (the SoundFont
//                   loads meanwhile, off the start-up path).
//
//   ./build.sh bench   (or build-bench/bench/bench_startup)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/null_main_window.h"
#include "app/startup.h"
#include "data/settings.h"
#include "engine/draw/draw.h"
#include "engine/sound/sound_globals.h"
#include "engine/util/thread.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "play/host.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "tools/gamedata/sample/make_sample.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class BenchHost final : public PlayHost {
public:
    void SendMusicRequest(int32_t channel, int32_t number) override { HandleMusicRequest(channel, number); }
    void SendDeviceRestore() override {}
    bool IsActive() const override { return true; }
    Thread& EventThread() override { return m_event; }

private:
    Thread m_event;
};

const std::filesystem::path& SampleGame() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "startup-bench-sample";
        std::filesystem::remove_all(dir);
        std::string error;
        if (!sample::MakeSample(dir, error)) dir.clear();
        return dir;
    }();
    return folder;
}

std::vector<int32_t> AllSurfaces() {
    std::vector<int32_t> all;
    for (int32_t n = 0; n < kSurfaceCount; ++n) all.push_back(n);
    return all;
}

void WriteSystemIni(const std::filesystem::path& game, int direct3D) {
    std::ofstream ini(game / "System.ini", std::ios::binary | std::ios::trunc);
    ini << "Direct3D=" << direct3D << "\r\nBgm=1\r\nSeVolume=0\r\nWindowMode=1\r\nBpp=32\r\n"
        << "FrameRate=60\r\nVSync=0\r\nTestMode=0\r\nExit\r\n";
}

void Startup(benchmark::State& state) {
    platform::SetEnv("GAME_HEADLESS", "1");
    platform::SetEnv("SDL_AUDIODRIVER", "dummy");
    const auto& game = SampleGame();
    if (game.empty()) {
        state.SkipWithError("the sample game could not be written");
        return;
    }
    WriteSystemIni(game, int(state.range(0)));
    platform::SetGameRoot(game);
    BenchHost host;
    double startup = 0, surfaces = 0, ready = 0;
    for (auto _ : state) {
        ResetDrawingLayerForTest();
        ResetFontsForTest();
        ResetFrameTimingForTest();
        IniSet = IniSettings{};
        SceneMgr.SetHost(&host);
        NullMainWindow window;
        StartupContext context;
        context.window = &window;
        const auto t0 = Clock::now();
        if (InitGame(context) != StartupResult::Ready) {
            state.SkipWithError("start-up failed");
            break;
        }
        SceneMgr.Frame();
        const double took = MsSince(t0);
        while (!Bgm.MusicReady() && MsSince(t0) < 5000) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double readyAt = MsSince(t0);
        const auto t1 = Clock::now();
        DDLoadSurfaces(Surfaces, AllSurfaces());
        const double load = MsSince(t1);
        state.SetIterationTime(took / 1000);
        UnInitGame();
        SceneMgr.DeleteAllScenes();
        SceneMgr.SetHost(nullptr);
        startup += took;
        surfaces += load;
        ready += readyAt;
    }
    const double n = double(state.iterations());
    state.counters["startup_ms"] = startup / n;
    state.counters["surfaces_ms"] = surfaces / n;
    state.counters["synth_ready_ms"] = ready / n;
    state.SetLabel(state.range(0) ? "Direct3D-32" : "DirectDraw-32");
}

}  // namespace

BENCHMARK(Startup)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
