// The drawing layer's main operations on both back ends, at 32 bits per
// pixel, beside the same cases drawn by SDL2's software blitter and by
// pixman, each reported as nanoseconds per destination pixel and as a ratio
// to memcpy of the same number of destination bytes, measured in the same
// run. Each case runs three times; the table printed at the end gives the
// fastest of the three.
//
// The layer's pictures are loaded from bitmap files as the game's are (so a
// texture knows whether it has keyed texels); the glass, which no bitmap can
// hold, is drawn through a lock. The peers get the same pixels: the keyed
// picture's transparent pixels carry SDL's colour key, and alpha 0 for
// pixman, which has no colour key and draws them over.
//
//   ./build.sh bench   (or build-bench/bench/bench_draw)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "engine/draw/draw.h"
#include "engine/draw/pixel_rows.h"
#include "platform/blit_peers/blit_peers.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/bmp_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace peers = platform::peers;

enum class Case { OpaqueBlit, KeyedBlit, AlphaQuad, DoubledQuad, Fill, MapCells };
constexpr const char* kCaseNames[] = {"opaque blit", "colour-keyed blit", "alpha-blended quad",
                                      "2x stretch", "fill", "300 map cells of 16 x 16"};
enum Backend { kDirectDraw = 0, kDirect3D = 1, kSdl = 2, kPixman = 3 };
constexpr const char* kBackendNames[] = {"DirectDraw", "Direct3D", "SDL2", "pixman"};
constexpr int32_t kCells = 300;
constexpr uint32_t kKeyRgb = 0x00FF00FFu;

// The fastest run of each case and back end: nanoseconds per pixel and the
// ratio to memcpy.
struct Best {
    double nsPerPixel = 1e18;
    double ratio = 0;
};
std::map<std::pair<Case, int>, Best>& Results() {
    static std::map<std::pair<Case, int>, Best> results;
    return results;
}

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

// The pictures of every case, as ARGB8888 (the key colour's pixels opaque).
uint32_t PicturePixel(int32_t x, int32_t y) { return 0xFF000000u | (uint32_t(x * 7 + y * 131) & 0xFFFFFFu); }
bool IsKeyed(int32_t x, int32_t y) { return (x + y) % 4 == 0; }
uint32_t KeyedPixel(int32_t x, int32_t y) {
    return IsKeyed(x, y) ? 0xFF000000u | kKeyRgb : 0xFF000000u | (uint32_t(x * 3 + y) & 0xFFFFu);
}
uint32_t GlassPixel(int32_t x, int32_t) { return 0x80000000u | uint32_t(x); }
uint32_t ChipPixel(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x ^ y); }

std::vector<uint32_t> Pixels(int32_t w, int32_t h, uint32_t (*color)(int32_t, int32_t)) {
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = color(x, y);
    return out;
}

void WriteBitmap(const std::string& name, int32_t w, int32_t h, uint32_t (*color)(int32_t, int32_t)) {
    BmpFixture bmp;
    bmp.width = w;
    bmp.height = h;
    bmp.bitCount = 24;
    for (uint32_t p : Pixels(w, h, color)) bmp.rgb.push_back(p & 0xFFFFFFu);
    platform::WriteFileAtomic(platform::GameFolder().Root() / "bmp" / name, WriteBmp(bmp));
}

// The drawing layer on one back end, with the pictures loaded.
struct Layer {
    platform::NullDisplay display;
    SurfaceData picture;  // 640 x 480, opaque
    SurfaceData keyed;    // 640 x 480, one pixel in four of the key colour
    SurfaceData glass;    // 640 x 480, alpha 128 everywhere
    SurfaceData chips;    // 256 x 256 map chips

    explicit Layer(int backend) {
        ResetDrawingLayerForTest();
        const auto folder = std::filesystem::temp_directory_path() / "draw-bench";
        std::filesystem::create_directories(folder / "bmp");
        platform::SetGameRoot(folder);
        WriteBitmap("Picture.bmp", 640, 480, PicturePixel);
        WriteBitmap("Keyed.bmp", 640, 480, KeyedPixel);
        WriteBitmap("Chips.bmp", 256, 256, ChipPixel);
        DDInit(backend, display, 640, 480, 32, 0, 1, 1, 60, 0, Surfaces, SurfaceDefs, 23, 0);
        DDSetTransmit(255, 0, 255);
        if (!lpDTCon) g_dwDDColorKey = kKeyRgb;
        DDCreateSurfaceFromFile(picture, "bmp\\Picture.bmp", 0, 32, 0);
        DDCreateSurfaceFromFile(keyed, "bmp\\Keyed.bmp", 1, 32, 0);
        DDCreateSurfaceFromFile(chips, "bmp\\Chips.bmp", 0, 32, 0);
        DDCreateSurface(glass, 640, 480, 0, 0);
        SurfaceLock lock;
        lock.Lock(glass);
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) lock.Pixels().Set(x, y, GlassPixel(x, y));
        PaletteTable[16] = PALETTEENTRY{10, 20, 30, 255};
    }
    ~Layer() {
        for (SurfaceData* sd : {&picture, &keyed, &glass, &chips}) DDReleaseSurface(*sd);
        ResetDrawingLayerForTest();
    }

    void Draw(Case c) {
        switch (c) {
            case Case::OpaqueBlit: DDBlt(BackBuffer, 0, 0, 640, 480, picture, 0, 0, 0); break;
            case Case::KeyedBlit: DDBlt(BackBuffer, 0, 0, 640, 480, keyed, 0, 0, 1); break;
            case Case::AlphaQuad: DDBlt(BackBuffer, 0, 0, 640, 480, glass, 0, 0, 1); break;
            case Case::DoubledQuad: DDStretchBlt(BackBuffer, 0, 0, 640, 480, picture, 0, 0, 320, 240, 0); break;
            case Case::Fill: DDFillRect(BackBuffer, 0, 0, 640, 480, 16); break;
            case Case::MapCells:
                DDBeginBatch(0);
                for (int32_t i = 0; i < kCells; ++i)
                    DDBlt(BackBuffer, (i % 40) * 16, (i / 40) * 16, 16, 16, chips, (i % 16) * 16,
                          (i / 16 % 16) * 16, 0);
                DDEndBatch();
                break;
        }
    }
};

// The same case drawn by a peer into a back buffer of its own.
struct PeerCase {
    std::vector<uint32_t> back = Pixels(640, 480, PicturePixel);
    std::vector<uint32_t> source;
    std::unique_ptr<peers::BlitPeer> peer;

    // False when the peer has no such operation.
    bool Make(int backend, Case c) {
        peers::PeerMode mode = peers::PeerMode::Copy;
        int32_t w = 640, h = 480;
        switch (c) {
            case Case::OpaqueBlit:
            case Case::DoubledQuad: source = Pixels(w, h, PicturePixel); break;
            case Case::KeyedBlit:
                mode = peers::PeerMode::Keyed;
                source = Pixels(w, h, KeyedPixel);
                // pixman has no colour key: the keyed pixels are transparent.
                if (backend == kPixman)
                    for (int32_t y = 0; y < h; ++y)
                        for (int32_t x = 0; x < w; ++x)
                            if (IsKeyed(x, y)) source[size_t(y) * 640 + size_t(x)] = kKeyRgb;
                break;
            case Case::AlphaQuad:
                mode = peers::PeerMode::Blend;
                source = Pixels(w, h, GlassPixel);
                break;
            case Case::MapCells:
                w = h = 256;
                source = Pixels(w, h, ChipPixel);
                break;
            case Case::Fill: return false;
        }
        const peers::PeerImage to{back.data(), 640, 480}, from{source.data(), w, h};
        peer = backend == kSdl ? peers::MakeSdlPeer(to, from, mode, 0xFF000000u | kKeyRgb)
                               : peers::MakePixmanPeer(to, from, mode);
        return peer != nullptr;
    }

    void Draw(Case c) {
        switch (c) {
            case Case::OpaqueBlit:
            case Case::KeyedBlit:
            case Case::AlphaQuad: peer->Blit(0, 0, 640, 480, 0, 0, 640, 480); break;
            case Case::DoubledQuad: peer->Blit(0, 0, 320, 240, 0, 0, 640, 480); break;
            case Case::MapCells:
                for (int32_t i = 0; i < kCells; ++i)
                    peer->Blit((i % 16) * 16, (i / 16 % 16) * 16, 16, 16, (i % 40) * 16, (i / 40) * 16, 16, 16);
                break;
            case Case::Fill: break;
        }
    }
};

void Run(benchmark::State& state, Case c) {
    const int backend = int(state.range(0));
    const int64_t pixels = c == Case::MapCells ? int64_t(kCells) * 16 * 16 : 640 * 480;
    std::function<void()> draw;
    std::unique_ptr<Layer> layer;
    PeerCase peer;
    if (backend == kDirect3D || backend == kDirectDraw) {
        if (c == Case::AlphaQuad && backend == kDirectDraw) {
            state.SkipWithError("no blending in the DirectDraw path");
            return;
        }
        layer = std::make_unique<Layer>(backend);
        draw = [&] { layer->Draw(c); };
    } else {
        if (!peer.Make(backend, c)) {
            state.SkipWithError("not compared");
            return;
        }
        draw = [&] { peer.Draw(c); };
    }
    const double memcpyNs = MemcpyNs(size_t(pixels) * 4);
    draw();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() /
                      double(state.iterations());
    state.counters["ns_per_px"] = ns / double(pixels);
    state.counters["x_memcpy"] = ns / memcpyNs;
    state.SetLabel(std::string(kBackendNames[backend]) + "-32");
    Best& best = Results()[{c, backend}];
    if (ns / double(pixels) < best.nsPerPixel) best = Best{ns / double(pixels), ns / memcpyNs};
}

void PrintTable() {
    std::printf("\nFastest of the runs, ns per pixel (ratio to memcpy); kernels: %s\n",
                pixel_rows::CurrentLevel() == pixel_rows::Level::Avx2   ? "AVX2"
                : pixel_rows::CurrentLevel() == pixel_rows::Level::Sse2 ? "SSE2"
                                                                        : "scalar");
    std::printf("| case | \"Direct3D\" path | \"DirectDraw\" path | SDL2's blitter | pixman |\n|---|---|---|---|---|\n");
    for (int c = 0; c < 6; ++c) {
        std::printf("| %s |", kCaseNames[c]);
        for (int backend : {kDirect3D, kDirectDraw, kSdl, kPixman}) {
            auto found = Results().find({Case(c), backend});
            if (found == Results().end())
                std::printf(" - |");
            else
                std::printf(" %.3f (%.1fx) |", found->second.nsPerPixel, found->second.ratio);
        }
        std::printf("\n");
    }
}

#define DRAW_CASE(name)                                                                             \
    void name(benchmark::State& state) { Run(state, Case::name); }                                 \
    BENCHMARK(name)->Arg(kDirect3D)->Arg(kDirectDraw)->Arg(kSdl)->Arg(kPixman)->Repetitions(3)->   \
        DisplayAggregatesOnly(false)->Unit(benchmark::kMicrosecond)

DRAW_CASE(OpaqueBlit);
DRAW_CASE(KeyedBlit);
DRAW_CASE(AlphaQuad);
DRAW_CASE(DoubledQuad);
DRAW_CASE(Fill);
DRAW_CASE(MapCells);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
