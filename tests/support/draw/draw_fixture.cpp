/*
 * Generates the bitmaps of a small game folder, starts the drawing layer on a null display and
 * checks what it presents pixel by pixel. A colour is known by its palette index: the sheet
 * patterns give indices, FixtureColor turns an index into RGB, and ModelOf works out how that RGB
 * looks after a mode's conversions. A test runs SetUp, then Start, which records the mode, then
 * Present, whose frame goes through PictureOf into SamePicture. TearDown resets the global logs,
 * clock, timing and drawing state.
 */
#include "tests/support/draw/draw_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/util/log.h"
#include "platform/clock.h"
#include "platform/image/image_file.h"

ModeInfo InfoOf(Mode mode) {
    switch (mode) {
        case Mode::D3D32Window: return {true, 32, true, "D3D32Window"};
        case Mode::D3D32Full: return {true, 32, false, "D3D32Full"};
        case Mode::D3D16Window: return {true, 16, true, "D3D16Window"};
        case Mode::D3D16Full: return {true, 16, false, "D3D16Full"};
        case Mode::DD32Window: return {false, 32, true, "DD32Window"};
        case Mode::DD32Full: return {false, 32, false, "DD32Full"};
        case Mode::DD16Full: return {false, 16, false, "DD16Full"};
        case Mode::DD8Full: return {false, 8, false, "DD8Full"};
    }
    return {};
}

std::string ModeName(Mode mode) { return InfoOf(mode).name; }

// Red equals i for entries 1 to 255, so no two of them match, and blue is 0 only at 255, where red
// is 255, so none is black. Entry 2 is (2, 74, 253).
BmpRgb FixtureColor(int32_t i) {
    if (i == 0) return BmpRgb{255, 0, 255};
    return BmpRgb{uint8_t(i), uint8_t((i * 37) & 255), uint8_t(255 - i)};
}

uint32_t FixtureRgb(int32_t i) {
    const BmpRgb c = FixtureColor(i);
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

std::vector<BmpRgb> FixtureTable() {
    std::vector<BmpRgb> t(256);
    for (int32_t i = 0; i < 256; ++i) t[size_t(i)] = FixtureColor(i);
    return t;
}

std::vector<BmpRgb> FirstEntries(size_t n) {
    std::vector<BmpRgb> table = FixtureTable();
    table.resize(n);
    return table;
}

namespace {

uint32_t Rgb(uint32_t argb) { return argb & 0x00FFFFFFu; }
uint32_t Trunc(uint32_t c, uint32_t mask) { return c * mask / 255; }
// Undoes Trunc only roughly: 200 becomes 200 * 31 / 255 = 24, and 24 widens to 24 * 255 / 31 =
// 197.
uint32_t Widen(uint32_t c, uint32_t mask) { return c * 255 / mask; }

}  // namespace

ColorModel ModelOf(Mode mode) {
    using platform::FetchArgb;
    using platform::StoreRounded;
    const ModeInfo info = InfoOf(mode);
    // In the 32-bit and 8-bit modes the palette colour is expected on the screen unchanged, so
    // sheets and fills share one function.
    if (info.bpp != 16) return ColorModel{FixtureRgb, FixtureRgb};
    if (!info.d3d) {
        // Sheets and the palette block are converted by c x mask / 255.
        auto raw = [](int32_t i) {
            const BmpRgb c = FixtureColor(i);
            return (Trunc(c.r, 31) << 11) | (Trunc(c.g, 63) << 5) | Trunc(c.b, 31);
        };
        // The helper is captured by value because the returned ColorModel outlives this call.
        auto shown = [raw](int32_t i) { return Rgb(FetchArgb(PixelFormat::RGB565, raw(i))); };
        return ColorModel{shown, shown};
    }
    // Textures are 1-5-5-5 by truncation; the back buffer is 5-6-5 (full
    // screen) or 1-5-5-5 (window) and is written with rounding.
    const PixelFormat back = info.windowed ? PixelFormat::ARGB1555 : PixelFormat::RGB565;
    auto texel = [](int32_t i) {
        const BmpRgb c = FixtureColor(i);
        // The top bit is the one-bit alpha, set so that the texel counts as opaque.
        return 0x8000u | (Trunc(c.r, 31) << 10) | (Trunc(c.g, 31) << 5) | Trunc(c.b, 31);
    };
    auto sheet = [texel, back](int32_t i) {
        return Rgb(FetchArgb(back, StoreRounded(back, FetchArgb(PixelFormat::ARGB1555, texel(i)))));
    };
    // A fill starts from the same truncated texel but is widened by c * 255 / 31 here instead of
    // by FetchArgb; both then go through the same rounded store into the back buffer.
    auto fill = [texel, back](int32_t n) {
        const uint32_t t = texel(n);
        const uint32_t entry = platform::MakeArgb(255, Widen((t >> 10) & 31, 31), Widen((t >> 5) & 31, 31),
                                                  Widen(t & 31, 31));
        return Rgb(FetchArgb(back, StoreRounded(back, entry)));
    };
    return ColorModel{sheet, fill};
}

namespace {

// Rows 0..7 hold the transparent colour; rows 8..23 the 16 x 16 block.
uint8_t PaletteIndex(int32_t x, int32_t y) { return y < 8 ? 0 : uint8_t(16 * (y - 8) + x); }

// Sheets: every seventh pixel transparent, the others a pattern that differs
// between neighbours and between the two halves of every cell.
uint8_t KeyedPattern(int32_t x, int32_t y) {
    if ((x * 3 + y * 5) % 7 == 0) return 0;
    return uint8_t(1 + (x * 11 + y * 29 + (x / 5) * 3) % 255);
}

}  // namespace

const Sheet& DebugSheet() {
    static const Sheet s{"bmp\\Debug.bmp", 128, 128, KeyedPattern};
    return s;
}
const Sheet& CharacterSheet() {
    static const Sheet s{"bmp\\Character.bmp", 144, 96, KeyedPattern};
    return s;
}
const Sheet& MapChipSheet() {
    // With no zero case, and 1 added to a remainder of 0..254, no pixel gets the transparent
    // index.
    static const Sheet s{"bmp\\MapChip.bmp", 64, 64,
                         [](int32_t x, int32_t y) { return uint8_t(1 + (x * 7 + y * 13) % 255); }};
    return s;
}
const Sheet& MapCharaSheet() {
    static const Sheet s{"bmp\\MapChara.bmp", 32, 32, KeyedPattern};
    return s;
}

std::vector<uint8_t> SheetFile(const Sheet& sheet) {
    BmpFixture layout;
    layout.width = sheet.width;
    layout.height = sheet.height;
    layout.bitCount = 8;
    layout.table = FixtureTable();
    layout.indices.resize(size_t(sheet.width) * size_t(sheet.height));
    for (int32_t y = 0; y < sheet.height; ++y)
        for (int32_t x = 0; x < sheet.width; ++x)
            layout.indices[size_t(y) * size_t(sheet.width) + size_t(x)] = sheet.index(x, y);
    return WriteBmp(layout);
}

void WriteFixtureGame(const TempFolder& folder) {
    folder.Write("bmp/Palette.bmp", SheetFile(Sheet{"bmp\\Palette.bmp", 16, 24, PaletteIndex}));
    for (const Sheet* s : {&DebugSheet(), &CharacterSheet(), &MapChipSheet(), &MapCharaSheet()}) {
        // Drops the four characters of the folder prefix, leaving "Debug.bmp" for example, so that
        // the name can be joined with a forward slash.
        std::string name = std::string(s->file).substr(4);
        folder.Write("bmp/" + name, SheetFile(*s));
    }
}

Picture PictureOf(const platform::Frame& frame) {
    Picture p;
    p.width = frame.width;
    p.height = frame.height;
    // Resized to the frame, since a new Picture is 640 x 480 whatever the frame's size.
    p.rgb.assign(size_t(frame.width) * size_t(frame.height), 0);
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) p.At(x, y) = frame.Rgb888At(x, y);
    return p;
}

::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected,
                                       const std::string& name) {
    // The sizes have to agree first: the loops below use the bounds of actual to index both
    // pictures.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", expected " << expected.width << "x" << expected.height;
    size_t differing = 0;
    int32_t firstX = -1, firstY = -1;
    std::vector<uint32_t> diff(actual.rgb.size());
    for (int32_t y = 0; y < actual.height; ++y) {
        for (int32_t x = 0; x < actual.width; ++x) {
            const bool same = actual.At(x, y) == expected.At(x, y);
            // Black marks equal pixels and red differing ones in the diff picture.
            diff[size_t(y) * size_t(actual.width) + size_t(x)] = same ? 0xFF000000u : 0xFFFF0000u;
            if (same) continue;
            // The count before the increment is 0 only once, so this keeps the first difference in
            // row order.
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    std::filesystem::create_directories("draw_failures");
    auto save = [&](const std::string& suffix, const std::vector<uint32_t>& px) {
        if (auto png = platform::EncodePng(actual.width, actual.height, px, false)) {
            std::ofstream out("draw_failures/" + name + suffix, std::ios::binary);
            out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        }
    };
    save("-actual.png", actual.rgb);
    save("-expected.png", expected.rgb);
    save("-diff.png", diff);
    char buf[160];
    // snprintf cuts the text to the 160-byte buffer, so a very long name can push out the pixel
    // values.
    std::snprintf(buf, sizeof buf, "%s: %zu pixels differ; first at (%d,%d): %06X, expected %06X",
                  name.c_str(), differing, firstX, firstY, actual.At(firstX, firstY),
                  expected.At(firstX, firstY));
    return ::testing::AssertionFailure() << buf << " (pictures in draw_failures/)";
}

std::string DrawLayerTest::ReportText() const { return m_game.Read("Report_Game.txt"); }
std::string DrawLayerTest::TraceText() const { return m_game.Read("EC_Game.txt"); }

void DrawLayerTest::SetUp() {
    CreateReportLog("Report_Game.txt");
    SetTraceLog(1, "EC_Game.txt");
    platform::UseVirtualClock(true, 5'000'000);
    WriteFixtureGame(m_game);
}

void DrawLayerTest::TearDown() {
    // The layer lets go of the fixture's display before the display goes.
    ResetDrawingLayerForTest();
    SetTraceLog(0, "");
    ResetFrameTimingForTest();
    platform::UseVirtualClock(false);
}

bool DrawLayerTest::Start(Mode mode) {
    m_mode = mode;
    const ModeInfo info = InfoOf(mode);
    // A window shares the desktop's depth, so the desktop takes the mode's: 16 for D3D16Window.
    // Full-screen modes start from a 32-bit desktop, DD8Full included.
    m_display.SetDesktopBpp(info.windowed ? info.bpp : 32);
    if (!DDInit(info.d3d, m_display, 640, 480, info.bpp, 0, info.windowed, 1, 60, 0, Surfaces,
                SurfaceDefs, kSurfaceCount, 0))
        return false;
    // Surface 0's file supplies both the palette and the transparent colour. The first step to
    // fail ends the start and leaves out the later ones.
    if (!DDLoadPaletteFromFile(PaletteTable, SurfaceDefs[0].szFile, info.windowed)) return false;
    DisplayPalette = PaletteTable;
    if (!DDSetTransmit(SurfaceDefs[0].szFile)) return false;
    if (info.d3d) LinkCharacterSurfaces();
    return true;
}

platform::Frame DrawLayerTest::Present() {
    const ModeInfo info = InfoOf(m_mode);
    // Direct3D flips in a window and full screen alike; DirectDraw copies to the primary after the
    // vertical blank in a window and flips in full screen.
    if (info.d3d) {
        DDFlip(60);
    } else if (info.windowed) {
        DDWaitForVerticalBlank();
        DDBltBackBufferToPrimary();
    } else {
        DDFlipPrimary();
    }
    return m_display.LastFrame();
}
