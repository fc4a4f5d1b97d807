// Map cells, the many small same-size copies of a frame, on every back end:
// queued in a sprite batch or drawn one by one, from an opaque sheet and from
// a keyed one, inside the screen and across its edges, from inside the sheet
// and from across its edges, compared pixel for pixel with pictures computed
// by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/draw.h"
#include "tests/draw/reference_canvas.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

const Mode kAllModes[] = {Mode::D3D32Window, Mode::D3D32Full, Mode::D3D16Window, Mode::D3D16Full,
                          Mode::DD32Window,  Mode::DD32Full,  Mode::DD16Full,    Mode::DD8Full};
const Mode kDirect3DModes[] = {Mode::D3D32Window, Mode::D3D32Full, Mode::D3D16Window,
                               Mode::D3D16Full};

struct Cell {
    int32_t surface;  // 12: the opaque map chips (64 x 64); 7: the keyed characters (144 x 96)
    int32_t dx, dy, w, h, sx, sy, key;
};

// No two cells overlap on the screen, so that the batch's clear of a run
// copied without key from the keyed sheet shows as it does one by one.
const Cell kCells[] = {
    {12, 0, 0, 16, 16, 0, 0, 0},     // at the screen's corner
    {12, 16, 0, 16, 16, 48, 48, 0},  // the sheet's last cell
    {12, 32, 0, 16, 16, 16, 32, 0},  // one cell twice
    {12, 48, 0, 16, 16, 16, 32, 0},
    {12, -8, 40, 16, 16, 0, 16, 0},     // across the screen's left edge
    {12, 632, 40, 16, 16, 32, 0, 0},    // its right edge
    {12, 100, -8, 16, 16, 16, 16, 0},   // its top edge
    {12, 100, 472, 16, 16, 0, 48, 0},   // its bottom edge
    {12, 625, 100, 16, 16, 0, 0, 0},    // one pixel over its right edge
    {12, 400, 465, 16, 16, 0, 0, 0},    // one pixel over its bottom edge
    {12, 700, 40, 16, 16, 0, 0, 0},     // wholly off it
    {12, 200, 40, 16, 16, 56, 8, 0},    // across the sheet's right edge
    {12, 220, 40, 16, 16, -6, 60, 0},   // its left and bottom edges
    {12, 260, 100, 16, 16, 49, 48, 0},  // one texel over its right edge
    {12, 280, 100, 16, 16, 48, 49, 0},  // one texel over its bottom edge
    {12, 240, 40, 64, 64, 0, 0, 0},     // the whole sheet
    {12, 320, 40, 1, 1, 5, 9, 0},       // one pixel
    {12, 330, 40, 15, 7, 3, 2, 0},      // an odd size
    {7, 0, 200, 16, 16, 0, 0, 1},       // keyed, with the key
    {7, 16, 200, 16, 16, 16, 0, 0},     // and without
    {7, 40, 200, 48, 48, 48, 48, 1},    // a whole character cell
    {7, 90, 200, 48, 48, 96, 0, 0},
    {7, -5, 260, 16, 16, 32, 32, 1},  // across the screen's edges
    {7, 630, 260, 16, 16, 32, 32, 0},
    {7, 40, 260, 16, 16, 136, 90, 1},  // across the sheet's corner
    {7, 60, 260, 16, 16, 130, 88, 0},
};

class MapCells : public DrawLayerTest, public ::testing::WithParamInterface<Mode> {
protected:
    Picture Draw(bool batched) {
        ResetDrawingLayerForTest();
        EXPECT_TRUE(Start(GetParam()));
        EXPECT_TRUE(DDLoadSurfaces(Surfaces, {7, 12}));
        DDClear(BackBuffer, 16);
        if (batched) DDBeginBatch(0);
        for (const Cell& c : kCells)
            EXPECT_EQ(
                DDBlt(BackBuffer, c.dx, c.dy, c.w, c.h, Surfaces[c.surface], c.sx, c.sy, c.key), 0);
        if (batched) DDEndBatch();
        return PictureOf(Present());
    }
};

TEST_P(MapCells, BatchedAndOneByOneMatchThePictureByHand) {
    RefCanvas want(GetParam());
    want.Fill(0, 0, 640, 480, 16);
    for (const Cell& c : kCells)
        want.Blit(c.surface == 12 ? MapChipSheet() : CharacterSheet(), c.dx, c.dy, c.w, c.h, c.sx,
                  c.sy, c.key);
    EXPECT_TRUE(SamePicture(Draw(true), want.Pic(), "cells-batched-" + ModeName(GetParam())));
    EXPECT_TRUE(SamePicture(Draw(false), want.Pic(), "cells-one-by-one-" + ModeName(GetParam())));
}

// Surface 8 stands for surface 7 mirrored cell by cell under "Direct3D": its
// blits take the general path between queued map cells.
class MirroredCells : public MapCells {};

TEST_P(MirroredCells, BesideQueuedOnes) {
    ASSERT_TRUE(Start(GetParam()));
    ASSERT_TRUE(DDLoadSurfaces(Surfaces, {7, 8, 12}));
    DDClear(BackBuffer, 16);
    RefCanvas want(GetParam());
    want.Fill(0, 0, 640, 480, 16);
    {
        SpriteBatchScope batch(0);
        DDBlt(BackBuffer, 0, 0, 16, 16, Surfaces[12], 0, 0, 0);
        DDBlt(BackBuffer, 100, 100, 48, 48, Surfaces[8], 48, 0, 1);
        DDBlt(BackBuffer, 16, 0, 16, 16, Surfaces[12], 16, 0, 0);
    }
    want.Blit(MapChipSheet(), 0, 0, 16, 16, 0, 0, 0);
    want.Blit(MapChipSheet(), 16, 0, 16, 16, 16, 0, 0);
    // Column j of the mirrored cell 1 reads column 95 - j of the sheet.
    for (int32_t j = 0; j < 48; ++j) want.Blit(CharacterSheet(), 100 + j, 100, 1, 48, 95 - j, 0, 1);
    EXPECT_TRUE(
        SamePicture(PictureOf(Present()), want.Pic(), "cells-mirrored-" + ModeName(GetParam())));
}

std::string NameOf(const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); }

INSTANTIATE_TEST_SUITE_P(AllModes, MapCells, ::testing::ValuesIn(kAllModes), NameOf);
INSTANTIATE_TEST_SUITE_P(Direct3D, MirroredCells, ::testing::ValuesIn(kDirect3DModes), NameOf);

}  // namespace
