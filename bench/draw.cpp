// The drawing layer's main operations on both back ends, at 32 bits per
// pixel, each reported as nanoseconds per destination pixel and as a ratio to
// memcpy of the same number of destination bytes, measured in the same run.
//
//   ./build.sh bench   (or build-bench/bench/bench_draw)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/draw/draw.h"
#include "platform/display.h"
#include "platform/paths.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Case { OpaqueBlit, KeyedBlit, AlphaQuad, DoubledQuad, Fill, MapCells };
enum Backend { kDirect3D = 1, kDirectDraw = 0 };

// Nanoseconds memcpy takes for bytes, the fastest of several runs.
double MemcpyNs(size_t bytes) {
    static std::vector<uint8_t> from(640 * 480 * 4, 1), to(640 * 480 * 4);
    double best = 1e18;
    for (int run = 0; run < 30; ++run) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 20; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 20);
    }
    return best;
}

struct Layer {
    platform::NullDisplay display;
    SurfaceData picture;  // 640 x 480, opaque
    SurfaceData keyed;    // 640 x 480, one pixel in four transparent
    SurfaceData glass;    // 640 x 480, alpha 128 everywhere
    SurfaceData chips;    // 256 x 256 map chips

    explicit Layer(int backend) {
        ResetDrawingLayerForTest();
        platform::SetGameRoot(std::filesystem::temp_directory_path());
        DDInit(backend, display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0);
        g_dwDDColorKey = lpDTCon ? 0 : 0x00FF00FFu;
        Make(picture, 640, 480, 0, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 7 + y * 131); });
        Make(keyed, 640, 480, 1, [](int32_t x, int32_t y) {
            return (x + y) % 4 == 0 ? (lpDTCon ? 0u : 0x00FF00FFu) : 0xFF000000u | uint32_t(x * 3 + y);
        });
        Make(glass, 640, 480, 0, [](int32_t x, int32_t) { return 0x80000000u | uint32_t(x); });
        Make(chips, 256, 256, 0, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x ^ y); });
        PaletteTable[16] = PALETTEENTRY{10, 20, 30, 255};
    }
    ~Layer() {
        for (SurfaceData* sd : {&picture, &keyed, &glass, &chips}) DDReleaseSurface(*sd);
        ResetDrawingLayerForTest();
    }
    template <class Color>
    void Make(SurfaceData& sd, int32_t w, int32_t h, int32_t key, Color color) {
        DDCreateSurface(sd, w, h, key, 0);
        SurfaceLock lock;
        lock.Lock(sd);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) lock.Pixels().Set(x, y, color(x, y));
    }
};

void Run(benchmark::State& state, Case c) {
    const int backend = int(state.range(0));
    Layer layer(backend);
    int64_t pixels = 640 * 480;
    if (c == Case::MapCells) pixels = 300 * 16 * 16;
    if (c == Case::AlphaQuad && backend == kDirectDraw) {
        state.SkipWithError("no blending in the DirectDraw path");
        return;
    }
    const double memcpyNs = MemcpyNs(size_t(pixels) * 4);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        switch (c) {
            case Case::OpaqueBlit: DDBlt(BackBuffer, 0, 0, 640, 480, layer.picture, 0, 0, 0); break;
            case Case::KeyedBlit: DDBlt(BackBuffer, 0, 0, 640, 480, layer.keyed, 0, 0, 1); break;
            case Case::AlphaQuad: DDBlt(BackBuffer, 0, 0, 640, 480, layer.glass, 0, 0, 1); break;
            case Case::DoubledQuad:
                DDStretchBlt(BackBuffer, 0, 0, 640, 480, layer.picture, 0, 0, 320, 240, 0);
                break;
            case Case::Fill: DDFillRect(BackBuffer, 0, 0, 640, 480, 16); break;
            case Case::MapCells:
                DDBeginBatch(0);
                for (int32_t i = 0; i < 300; ++i)
                    DDBlt(BackBuffer, (i % 40) * 16, (i / 40) * 16, 16, 16, layer.chips, (i % 16) * 16,
                          (i / 16 % 16) * 16, 0);
                DDEndBatch();
                break;
        }
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
                      double(state.iterations());
    state.counters["ns_per_px"] = ns / double(pixels);
    state.counters["x_memcpy"] = ns / memcpyNs;
    state.SetLabel(backend == kDirect3D ? "Direct3D-32" : "DirectDraw-32");
}

#define DRAW_CASE(name)                                                       \
    void name(benchmark::State& state) { Run(state, Case::name); }           \
    BENCHMARK(name)->Arg(kDirect3D)->Arg(kDirectDraw)->Unit(benchmark::kMicrosecond)

DRAW_CASE(OpaqueBlit);
DRAW_CASE(KeyedBlit);
DRAW_CASE(AlphaQuad);
DRAW_CASE(DoubledQuad);
DRAW_CASE(Fill);
DRAW_CASE(MapCells);

}  // namespace

BENCHMARK_MAIN();
