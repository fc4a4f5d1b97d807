#pragma once
// The drawing layer under test: a generated game folder (an 8-bit palette
// bitmap whose 256 colours are distinct and sheets sharing its colour
// table), the layer started in any of its modes on a null display, and a
// reference renderer that computes the expected RGB pictures independently.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/draw/draw.h"
#include "platform/display.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_folder.h"

enum class Mode { D3D32Window, D3D32Full, D3D16Window, D3D16Full, DD32Window, DD32Full, DD16Full, DD8Full };

struct ModeInfo {
    bool d3d;
    int32_t bpp;
    bool windowed;
    const char* name;
};
ModeInfo InfoOf(Mode mode);
std::string ModeName(Mode mode);

// Palette entry i of the fixture: entry 0 is the transparent colour
// (255, 0, 255); no two entries are alike and none is black.
BmpRgb FixtureColor(int32_t i);
uint32_t FixtureRgb(int32_t i);
std::vector<BmpRgb> FixtureTable();
// The first n entries of the fixture table (a short colour table).
std::vector<BmpRgb> FirstEntries(size_t n);

// True when part occurs in text (log and box checks).
inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A sheet of the fixture: its size and the palette index of each pixel.
struct Sheet {
    const char* file;
    int32_t width, height;
    std::function<uint8_t(int32_t, int32_t)> index;
};
const Sheet& DebugSheet();      // surface 1: cells of 8 x 16, keyed
const Sheet& CharacterSheet();  // surfaces 7 and 8: 48-pixel cells, keyed
const Sheet& MapChipSheet();    // surface 12: unkeyed, without the transparent colour
const Sheet& MapCharaSheet();   // surfaces 13 and 14: keyed, index map on 14

// Writes bmp\Palette.bmp and the sheets (8-bit, sharing the palette's table).
void WriteFixtureGame(const TempFolder& folder);
std::vector<uint8_t> SheetFile(const Sheet& sheet);

// How a mode shows palette colours on the back buffer: the colour of a
// sheet pixel of index i (index 0 is the transparent colour an unkeyed copy
// shows) and of a fill with palette number n.
struct ColorModel {
    std::function<uint32_t(int32_t)> sheet;
    std::function<uint32_t(int32_t)> fill;
};
ColorModel ModelOf(Mode mode);

// An RGB picture (0x00RRGGBB per pixel).
struct Picture {
    int32_t width = 640, height = 480;
    std::vector<uint32_t> rgb = std::vector<uint32_t>(size_t(640) * 480, 0);
    uint32_t& At(int32_t x, int32_t y) { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t At(int32_t x, int32_t y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};
Picture PictureOf(const platform::Frame& frame);
// Compares exactly; on a mismatch writes name-actual.png, name-expected.png
// and name-diff.png under draw_failures/ and says where the first
// difference is.
::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected,
                                       const std::string& name);

class DrawLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // DDInit in the mode, then the start-up's palette steps: load the
    // palette, copy it to DisplayPalette, set the transparent colour, and
    // under "Direct3D" link the character surfaces.
    bool Start(Mode mode);
    // Presents the back buffer the way the frame loop does and returns what
    // the display received.
    platform::Frame Present();

    // The report and trace logs of the test (both started afresh by SetUp).
    std::string ReportText() const;
    std::string TraceText() const;

    TempGameFolder m_game;
    platform::NullDisplay m_display;
    Mode m_mode = Mode::D3D32Window;
};
