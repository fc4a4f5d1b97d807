// The sample game's bitmaps: each decodes as an 8-bit picture with the
// palette's colour table, has the size its scene cuts it by, and has the
// cells painted that the scenes draw.

#include <gtest/gtest.h>

#include <set>

#include "tests/sample/sample_files.h"

namespace {

using sample_test::Bitmap;
using sample_test::Colour;
using sample_test::Luminance;

Bitmap Load(const std::string& path) {
    std::string why;
    auto bmp = sample_test::ParseBitmap(sample_test::ReadSampleFile(path), why);
    if (!bmp) {
        ADD_FAILURE() << path << ": " << why;
        return Bitmap{};
    }
    return *bmp;
}

// Sizes the scenes need (0: any). A keyed sheet is drawn with the colour
// key; the others must not hold the transparent colour at all.
struct Geometry {
    const char* path;
    int exactW, exactH;
    int minW, minH;
    int multipleW, multipleH;
    bool keyed;
};

const Geometry kGeometry[] = {
    {"bmp/Palette.bmp", 0, 0, 16, 24, 1, 1, true},
    {"bmp/Debug.bmp", 128, 256, 0, 0, 1, 1, true},    // 8 x 16 cells, 16 per row
    {"bmp/Window.bmp", 640, 480, 0, 0, 1, 1, false},  // frames centre on its size
    {"bmp/Title.bmp", 640, 480, 0, 0, 1, 1, false},
    {"bmp/TitleWord.bmp", 0, 0, 640, 160, 1, 1, true},  // band and menu
    {"bmp/Symbol.bmp", 0, 16, 416, 16, 16, 1, true},    // icons a..z in one row
    {"bmp/Accessory.bmp", 0, 0, 128, 192, 1, 1, true},
    {"bmp/Character.bmp", 144, 0, 0, 720, 1, 48, true},    // three frames, 15 pictures
    {"bmp/WorldMapChip.bmp", 160, 0, 0, 32, 1, 32, true},  // 5 chips per row
    {"bmp/WorldEvent.bmp", 64, 0, 0, 32, 1, 32, true},     // uncleared, cleared
    {"bmp/WorldBack.bmp", 0, 0, 640, 480, 1, 1, false},
    {"bmp/MapChip.bmp", 256, 0, 0, 32, 1, 32, false},  // 8 chips per row
    {"bmp/MapChara.bmp", 0, 480, 64, 0, 64, 1, true},  // party and enemy, 15 a column
    {"bmp/Event.bmp", 0, 480, 64, 0, 64, 1, true},     // two blink pictures
    {"bmp/Time.bmp", 0, 0, 556, 32, 1, 1, false},      // bar and pins
    {"bmp/Effect.bmp", 128, 0, 0, 48, 1, 48, true},    // one column of 128 x 48 cells
    {"bmp/Number.bmp", 0, 0, 160, 128, 1, 1, true},
    {"bmp/Word.bmp", 0, 0, 320, 256, 1, 1, true},
    {"bmp/back/デフォルト.bmp", 0, 0, 640, 320, 1, 1, false},  // the battle's fallback
    {"bmp/back/Back_Grass.bmp", 0, 0, 640, 320, 1, 1, false},
    {"bmp/back/Back_Forest.bmp", 0, 0, 640, 320, 1, 1, false},
    {"bmp/back/Back_Castle.bmp", 0, 0, 640, 320, 1, 1, false},
    {"bmp/back/Back_Mountain.bmp", 0, 0, 640, 320, 1, 1, false},
};

TEST(SampleBitmaps, EveryBitmapHasThePaletteAndTheSizeItsSceneNeeds) {
    const Bitmap palette = Load("bmp/Palette.bmp");
    for (const Geometry& g : kGeometry) {
        SCOPED_TRACE(g.path);
        Bitmap bmp = Load(g.path);
        if (bmp.width == 0) continue;
        EXPECT_EQ(bmp.table, palette.table);
        if (g.exactW) {
            EXPECT_EQ(bmp.width, g.exactW);
        }
        if (g.exactH) {
            EXPECT_EQ(bmp.height, g.exactH);
        }
        EXPECT_GE(bmp.width, g.minW);
        EXPECT_GE(bmp.height, g.minH);
        EXPECT_EQ(bmp.width % g.multipleW, 0);
        EXPECT_EQ(bmp.height % g.multipleH, 0);
        if (!g.keyed) {
            EXPECT_FALSE(std::count(bmp.pixels.begin(), bmp.pixels.end(), 0))
                << "transparent pixels";
        }
    }
}

TEST(SampleBitmaps, PaletteHoldsTheColoursTheGameNamesByNumber) {
    const Bitmap p = Load("bmp/Palette.bmp");
    ASSERT_GE(p.height, 24);
    std::set<std::tuple<int, int, int>> distinct;
    for (const Colour& c : p.table) distinct.insert({c.r, c.g, c.b});
    EXPECT_EQ(distinct.size(), 256u) << "an index map would find the wrong entry";
    EXPECT_EQ(p.At(0, 0), 0) << "the transparent colour is entry 0";
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(p.At(c, 8 + r), 16 * r + c) << "cell " << c << "," << r;
    // Text in the two font colours and the border read on every colour of
    // the window picture.
    const Bitmap window = Load("bmp/Window.bmp");
    std::set<uint8_t> used(window.pixels.begin(), window.pixels.end());
    for (uint8_t c : used) {
        EXPECT_GT(Luminance(p.table[190]) - Luminance(p.table[c]), 120) << int(c);
        EXPECT_GT(Luminance(p.table[191]) - Luminance(p.table[c]), 40) << int(c);
        EXPECT_GT(Luminance(p.table[189]) - Luminance(p.table[c]), 100) << int(c);
    }
}

TEST(SampleBitmaps, SpentMapCharactersAreDarkerCopies) {
    // The player shifts indices 7..181 but 43 by three in the second sheet
    // of map characters (units that have acted): each shifted colour must
    // come out darker, never as the same or a brighter colour.
    const Bitmap chara = Load("bmp/MapChara.bmp");
    std::set<uint8_t> used(chara.pixels.begin(), chara.pixels.end());
    int shifted = 0;
    for (uint8_t i : used) {
        if (i < 7 || i > 181 || i == 43) continue;
        ++shifted;
        EXPECT_LT(Luminance(chara.table[i + 3u]), 0.8 * Luminance(chara.table[i])) << int(i);
    }
    EXPECT_GT(shifted, 20) << "the sprites should be drawn in the shifted range";
}

TEST(SampleBitmaps, EffectsUseOnlyTheCycledColours) {
    const Bitmap fx = Load("bmp/Effect.bmp");
    for (uint8_t i : fx.pixels) EXPECT_TRUE(i == 0 || (i >= 192 && i <= 239)) << int(i);
}

struct Area {
    int x, y, w, h;
};

TEST(SampleBitmaps, CellsTheScenesDrawArePainted) {
    struct Case {
        const char* path;
        std::vector<Area> areas;
    };
    std::vector<Case> cases = {
        {"bmp/Accessory.bmp",
         {{0, 0, 32, 32},
          {64, 0, 16, 16},
          {80, 0, 16, 16},
          {64, 16, 16, 16},
          {0, 32, 32, 32},
          {32, 32, 32, 32},
          {0, 64, 32, 32},
          {32, 64, 32, 32},
          {0, 96, 32, 32},
          {64, 96, 16, 16},
          {80, 96, 16, 16},
          {0, 128, 32, 32},
          {32, 128, 32, 32},
          {64, 128, 32, 32},
          {96, 128, 32, 32},
          {0, 160, 32, 32},
          {32, 160, 32, 32},
          {64, 160, 32, 32},
          {96, 160, 32, 32}}},
        {"bmp/Number.bmp", {{0, 0, 48, 32}}},
        {"bmp/Word.bmp", {{0, 0, 320, 128}, {0, 128, 320, 128}}},
        {"bmp/TitleWord.bmp",
         {{0, 0, 640, 64}, {0, 64, 160, 32}, {0, 96, 160, 32}, {0, 128, 160, 32}}},
        {"bmp/Symbol.bmp", {}},
        {"bmp/Debug.bmp", {}},
    };
    for (int n = 0; n < 26; ++n) cases[4].areas.push_back({16 * n, 0, 16, 16});
    for (int d = 0; d < 10; ++d)
        for (int kind : {1, 3}) cases[1].areas.push_back({16 * d, 32 * kind, 16, 32});
    for (unsigned char ch : std::string("FPS 0123456789")) {
        if (ch == ' ') continue;
        cases[5].areas.push_back({ch % 16 * 8, ch / 16 * 16, 8, 16});
    }
    for (const Case& c : cases) {
        Bitmap bmp = Load(c.path);
        for (const Area& a : c.areas)
            EXPECT_TRUE(bmp.Inked(a.x, a.y, a.w, a.h)) << c.path << " at " << a.x << "," << a.y;
    }
}

TEST(SampleBitmaps, AnimationFramesAndSidesDiffer) {
    const Bitmap chara = Load("bmp/Character.bmp");
    for (int g = 0; g < 15; ++g)
        for (int f = 0; f < 3; ++f) {
            EXPECT_TRUE(chara.Inked(48 * f, 48 * g, 48, 48)) << "picture " << g << " frame " << f;
            if (f) {
                EXPECT_FALSE(chara.SameArea(0, 48 * g, 48 * f, 48 * g, 48, 48)) << "picture " << g;
            }
        }
    // Map sprites: the party side and the enemy side of a picture differ,
    // and no two pictures look alike.
    const Bitmap map = Load("bmp/MapChara.bmp");
    for (int g = 0; g < 15; ++g) {
        EXPECT_TRUE(map.Inked(0, 32 * g, 32, 32)) << g;
        EXPECT_FALSE(map.SameArea(0, 32 * g, 32, 32 * g, 32, 32)) << g;
        for (int h = 0; h < g; ++h)
            EXPECT_FALSE(map.SameArea(0, 32 * g, 0, 32 * h, 32, 32)) << g << " " << h;
    }
    const Bitmap events = Load("bmp/Event.bmp");
    for (int g = 0; g < 15; ++g) {
        EXPECT_TRUE(events.Inked(0, 32 * g, 32, 32)) << g;
        EXPECT_TRUE(events.Inked(32, 32 * g, 32, 32)) << g;
    }
    const Bitmap places = Load("bmp/WorldEvent.bmp");
    for (int row = 0; row < places.height / 32; ++row)
        EXPECT_FALSE(places.SameArea(0, 32 * row, 32, 32 * row, 32, 32))
            << "cleared looks like uncleared " << row;
    const Bitmap fx = Load("bmp/Effect.bmp");
    for (int c = 0; c < fx.height / 48; ++c) {
        EXPECT_TRUE(fx.Inked(0, 48 * c, 64, 48)) << c;
        EXPECT_TRUE(fx.Inked(64, 48 * c, 64, 48)) << c;
    }
    // The clock pin blinks; a slot's pending and used pins differ, and the
    // two sides' pins differ.
    const Bitmap time = Load("bmp/Time.bmp");
    for (auto [a, b] : {std::pair{512, 516}, {528, 536}, {544, 552}, {528, 544}})
        EXPECT_FALSE(time.SameArea(a, 0, b, 0, 4, 32)) << a << " " << b;
}

}  // namespace
