// Static scenes drawn through every back end and compared pixel for pixel
// with pictures a reference renderer computes from the fixture's indices and
// colours. At 32 and 8 bits all back ends must give the same RGB; the 16-bit
// modes get pictures of their own (their colours pass through 5- and 6-bit
// channels by each back end's rules).
#include <gtest/gtest.h>

#include "engine/draw/draw.h"
#include "tests/support/draw/draw_fixture.h"

namespace {

// A scene is a plain list of drawing steps that is played twice: Draw sends each step to the
// drawing layer, and Reference computes the same step pixel by pixel into a Picture. The two
// pictures are then compared for each mode, and a second group of tests compares back ends with
// one another. Steps refer to surfaces by number, so the layer must be started and those surfaces
// loaded before the first step is drawn. Order counts throughout, since later steps paint over
// earlier ones on one back buffer.
struct Op {
    enum Kind { Clear, Fill, Blit, Stretch, Text, BatchBegin, BatchEnd, FillBatchBegin, FillBatchEnd } kind;
    int32_t surface = 0;
    int32_t dx = 0, dy = 0, dw = 0, dh = 0, sx = 0, sy = 0, sw = 0, sh = 0;
    int32_t key = 0;
    uint32_t pal = 0;
    const char* text = "";
};

// The full 640x480 rectangle is for Reference, which treats a clear as an ordinary fill. Draw
// passes only the palette index to DDClear.
Op ClearOp(uint32_t pal) { return Op{Op::Clear, 0, 0, 0, 640, 480, 0, 0, 0, 0, 0, pal}; }
Op FillOp(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pal) {
    return Op{Op::Fill, 0, x, y, w, h, 0, 0, 0, 0, 0, pal};
}
// The source size repeats the destination size, so the scaling in Reference::Blit cancels out: u =
// sx + j * w / w = sx + j.
Op BlitOp(int32_t n, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t key) {
    return Op{Op::Blit, n, dx, dy, w, h, sx, sy, w, h, key};
}
Op StretchOp(int32_t n, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
             int32_t sw, int32_t sh, int32_t key) {
    return Op{Op::Stretch, n, dx, dy, dw, dh, sx, sy, sw, sh, key};
}
// Surface 1 supplies the glyphs. The sizes stay 0 because Draw and Reference::Text both use a
// fixed cell of 8x16.
Op TextOp(int32_t x, int32_t y, const char* text) {
    Op op{Op::Text, 1, x, y};
    op.text = text;
    return op;
}
Op Mark(Op::Kind kind) { return Op{kind}; }

// Surfaces 7 and 8 share one sheet; the mirroring of 8 happens in Reference::Blit. Numbers without
// a case fall through to the map-character sheet, so a scene that uses another picture needs a
// case here.
const Sheet& SheetOf(int32_t n) {
    switch (n) {
        case 1: return DebugSheet();
        case 7:
        case 8: return CharacterSheet();
        case 12: return MapChipSheet();
        default: return MapCharaSheet();
    }
}

// Fills, same-size, mirrored and doubled blits with and without key, blits
// off every edge, bitmap text, and the two batches.
std::vector<Op> StaticScene() {
    // Edge steps keep a visible part: the blit at x = -10 shows 38 of its 48 columns, and the one
    // at (620, 460) shows 20x20 pixels. The text that begins with a newline puts its letters at y
    // = 336. The four batched fills form a frame 100 wide and 42 high.
    return {
        ClearOp(16),
        FillOp(10, 10, 100, 50, 40),
        FillOp(-5, 470, 30, 30, 41),
        FillOp(630, -4, 40, 12, 42),
        BlitOp(12, 200, 20, 32, 32, 0, 0, 0),
        BlitOp(12, 240, 20, 64, 64, 0, 0, 1),
        BlitOp(7, 300, 20, 48, 48, 48, 0, 1),
        BlitOp(7, 360, 20, 48, 48, 0, 48, 0),
        StretchOp(8, 100, 200, 96, 96, 48, 0, 48, 48, 1),
        StretchOp(7, 220, 200, 96, 96, 0, 0, 48, 48, 1),
        StretchOp(8, 330, 90, 96, 96, 96, 48, 48, 48, 0),
        BlitOp(8, 420, 200, 48, 48, 96, 48, 1),
        BlitOp(7, -10, 400, 48, 48, 0, 0, 1),
        BlitOp(7, 620, 460, 48, 48, 48, 48, 1),
        BlitOp(12, 600, 100, 64, 64, 0, 0, 1),
        BlitOp(7, 120, -30, 48, 48, 96, 0, 1),
        TextOp(8, 300, "HELLO, WORLD 0123"),
        TextOp(8, 320, "\nwrap\n"),
        Mark(Op::BatchBegin),
        BlitOp(7, 500, 300, 48, 48, 0, 0, 1),
        BlitOp(7, 548, 300, 48, 48, 48, 0, 1),
        BlitOp(12, 500, 360, 16, 16, 16, 16, 0),
        Mark(Op::BatchEnd),
        Mark(Op::BatchBegin),
        BlitOp(7, 400, 400, 48, 48, 0, 0, 0),
        BlitOp(7, 450, 400, 48, 48, 48, 0, 0),
        Mark(Op::BatchEnd),
        Mark(Op::FillBatchBegin),
        FillOp(300, 300, 100, 2, 189),
        FillOp(300, 340, 100, 2, 189),
        FillOp(300, 300, 2, 42, 189),
        FillOp(398, 300, 2, 42, 189),
        Mark(Op::FillBatchEnd),
    };
}

void Draw(const Op& op) {
    // Bound for every kind of step, but used only by blits, stretches and text. The others leave
    // the number at 0, which must still be a valid index.
    SurfaceData& src = Surfaces[op.surface];
    switch (op.kind) {
        case Op::Clear: DDClear(BackBuffer, op.pal); break;
        case Op::Fill: DDFillRect(BackBuffer, op.dx, op.dy, op.dw, op.dh, op.pal); break;
        case Op::Blit: DDBlt(BackBuffer, op.dx, op.dy, op.dw, op.dh, src, op.sx, op.sy, op.key); break;
        case Op::Stretch:
            DDStretchBlt(BackBuffer, op.dx, op.dy, op.dw, op.dh, src, op.sx, op.sy, op.sw, op.sh, op.key);
            break;
        case Op::Text: DDBmpTextOut(BackBuffer, op.dx, op.dy, 8, 16, src, op.text); break;
        case Op::BatchBegin: DDBeginBatch(0); break;
        case Op::BatchEnd: DDEndBatch(); break;
        case Op::FillBatchBegin: DDBeginFillBatch(); break;
        case Op::FillBatchEnd: DDEndFillBatch(); break;
    }
}

class Reference {
public:
    explicit Reference(ColorModel model) : m_model(std::move(model)) {}

    void Apply(const Op& op) {
        switch (op.kind) {
            case Op::Clear:
            case Op::Fill: Fill(op.dx, op.dy, op.dw, op.dh, op.pal); break;
            case Op::Blit:
            case Op::Stretch: Blit(op); break;
            case Op::Text: Text(op); break;
            // Batch marks have no effect on the reference, so the comparison demands that batched
            // drawing gives the same pixels as drawing the steps one by one in list order.
            default: break;
        }
    }
    const Picture& Result() const { return m_pic; }

private:
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pal) {
        // Clipping narrows the loops instead of testing each pixel. The fill at (-5, 470) of 30x30
        // covers x 0 to 24 and y 470 to 479.
        for (int32_t yy = std::max(y, 0); yy < std::min(y + h, 480); ++yy)
            for (int32_t xx = std::max(x, 0); xx < std::min(x + w, 640); ++xx)
                m_pic.At(xx, yy) = m_model.fill(int32_t(pal));
    }
    void Blit(const Op& op) {
        const Sheet& sheet = SheetOf(op.surface);
        const bool mirrored = op.surface == 8;
        for (int32_t i = 0; i < op.dh; ++i) {
            for (int32_t j = 0; j < op.dw; ++j) {
                const int32_t x = op.dx + j, y = op.dy + i;
                // Scaling takes the nearest source pixel by truncation: from 48 to 96 wide, j = 0
                // and 1 read column 0 and j = 95 reads column 47. It works from the unclipped j,
                // so a blit at x = -10 starts on screen with source column 10, not 0.
                const int32_t u = op.sx + j * op.sw / op.dw, v = op.sy + i * op.sh / op.dh;
                if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
                // Source positions outside the sheet leave the destination as it was. The test
                // also keeps u from being negative in the mirror formula below.
                if (u < 0 || v < 0 || u >= sheet.width || v >= sheet.height) continue;
                // Mirrors inside each 48-pixel cell, so frames keep their places in the sheet: u =
                // 0 reads column 47 and u = 50 reads (1 + 1) * 48 - 2 - 1 = 93. The result stays
                // inside a sheet whose width is a multiple of 48.
                const int32_t column = mirrored ? (u / 48 + 1) * 48 - u % 48 - 1 : u;
                const uint8_t index = sheet.index(column, v);
                // With key 1 index 0 is transparent; with key 0 it is painted like any other
                // colour.
                if (op.key == 1 && index == 0) continue;
                m_pic.At(x, y) = m_model.sheet(index);
            }
        }
    }
    void Text(const Op& op) {
        int32_t offset = 0, y = op.dy;
        for (const char* p = op.text; *p; ++p) {
            // Plain char may be signed; the cast keeps bytes from 0x80 up from giving a negative
            // glyph row.
            const uint8_t b = uint8_t(*p);
            if (b == '\n') {
                offset = 0;
                y += 16;
                continue;
            }
            // The low four bits pick the glyph's column and the high four its row. 'H' is 0x48, so
            // its cell starts at (8 * 8, 4 * 16) = (64, 64). The key lets the background show
            // around the letters.
            Blit(BlitOp(1, op.dx + offset, y, 8, 16, (b & 15) * 8, (b >> 4) * 16, 1));
            offset += 8;
        }
    }

    ColorModel m_model;
    Picture m_pic;
};

Picture Expected(Mode mode) {
    Reference ref(ModelOf(mode));
    for (const Op& op : StaticScene()) ref.Apply(op);
    return ref.Result();
}

class StaticScenes : public DrawLayerTest, public ::testing::WithParamInterface<Mode> {
protected:
    Picture DrawScene() {
        // EXPECT is used because the ASSERT macros can only stand in functions that return void.
        EXPECT_TRUE(Start(GetParam()));
        EXPECT_TRUE(DDLoadSurfaces(Surfaces, {1, 7, 8, 12}));
        for (const Op& op : StaticScene()) Draw(op);
        return PictureOf(Present());
    }
};

TEST_P(StaticScenes, MatchTheReferencePicture) {
    EXPECT_TRUE(SamePicture(DrawScene(), Expected(GetParam()), "scene-" + ModeName(GetParam())));
}

// The mode names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllModes, StaticScenes,
                         ::testing::Values(Mode::D3D32Window, Mode::D3D32Full, Mode::DD32Window,
                                           Mode::DD32Full, Mode::DD8Full, Mode::D3D16Full,
                                           Mode::D3D16Window, Mode::DD16Full),
                         [](const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); });

class CrossBackEnd : public DrawLayerTest {
protected:
    Picture Scene(Mode mode) {
        // A test calls this several times in one body, so each scene first drops the state left by
        // the one before. The picture is taken before the release, while there is still something
        // to read.
        ResetDrawingLayerForTest();
        EXPECT_TRUE(Start(mode));
        EXPECT_TRUE(DDLoadSurfaces(Surfaces, {1, 7, 8, 12}));
        for (const Op& op : StaticScene()) Draw(op);
        Picture p = PictureOf(Present());
        DDReleaseAll();
        return p;
    }
};

TEST_F(CrossBackEnd, Direct3D32DirectDraw32AndDirectDraw8GiveTheSamePixels) {
    // One Direct3D picture serves both comparisons. The 16-bit modes are left out because their
    // colours are rounded differently.
    const Picture d3d = Scene(Mode::D3D32Window);
    EXPECT_TRUE(SamePicture(Scene(Mode::DD32Window), d3d, "cross-dd32"));
    EXPECT_TRUE(SamePicture(Scene(Mode::DD8Full), d3d, "cross-dd8"));
}

TEST_F(CrossBackEnd, TexturePaddingDoesNotChangeThePicture) {
    const Picture plain = Scene(Mode::D3D32Full);
    DeviceCaps().bPow2 = true;
    DeviceCaps().bSquareOnly = true;
    const Picture padded = Scene(Mode::D3D32Full);
    // Read after Scene has released everything, so this relies on the surface record keeping its
    // texture width.
    EXPECT_EQ(Surfaces[12].nTexWidth, 64);
    EXPECT_TRUE(SamePicture(padded, plain, "padded"));
}

TEST_F(CrossBackEnd, RecolouringThroughTheIndexMapAgrees) {
    // The start-up's recolouring of surface 14 (indices 7..181 but 43 move
    // up by three through the index map; at 8 bits the pixel is the index)
    // gives the same colours on every back end.
    std::vector<Picture> pictures;
    for (Mode mode : {Mode::D3D32Window, Mode::DD32Window, Mode::DD8Full}) {
        ResetDrawingLayerForTest();
        ASSERT_TRUE(Start(mode));
        ASSERT_TRUE(DDLoadSurfaces(Surfaces, {14}));
        // The shift needs the loaded surface and must come before both blits, which would
        // otherwise show the old colours.
        ShiftSpritePaletteIndices(Surfaces[14]);
        DDClear(BackBuffer, 16);
        DDBlt(BackBuffer, 10, 10, 32, 32, Surfaces[14], 0, 0, 1);
        DDStretchBlt(BackBuffer, 50, 10, 64, 64, Surfaces[14], 0, 0, 32, 32, 0);
        pictures.push_back(PictureOf(Present()));
        DDReleaseAll();
    }
    EXPECT_TRUE(SamePicture(pictures[1], pictures[0], "recolour-dd32"));
    EXPECT_TRUE(SamePicture(pictures[2], pictures[0], "recolour-dd8"));
    // And the colours are the shifted ones.
    const uint8_t index = MapCharaSheet().index(1, 0);
    // Sheet pixel (1, 0) lands at (11, 10) in the blit at (10, 10). The range check makes sure the
    // sample is one the shift applies to, apart from 43, which the last line allows for.
    ASSERT_GE(index, 7);
    ASSERT_LE(index, 181);
    EXPECT_EQ(pictures[0].At(11, 10), FixtureRgb(index == 43 ? 43 : index + 3));
}

}  // namespace
