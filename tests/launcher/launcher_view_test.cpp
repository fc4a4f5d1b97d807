// The launcher's picture: its layout, the marks and the focus of each state,
// and a button's text against glyphs placed by hand.
#include "platform/launcher/launcher_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/font/glyph_raster.h"
#include "platform/sjis.h"

namespace {

using namespace platform::launcher;
using C = Control;

// The real controls only. Count is left out because it has no place in the window: it is
// ControlAt's answer for a point outside them all.
constexpr C kAll[] = {C::Direct3D, C::DirectDraw, C::NoDialog, C::Start, C::Cancel};

class LauncherView : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test's body from running, so no test goes on to use a
    // null font.
    void SetUp() override {
        m_font = platform::GlyphRaster::Open(platform::DefaultJapaneseFacePath(), kTextPixels);
        ASSERT_TRUE(m_font) << "no Japanese face";
    }
    Picture Drawn(const State& s) {
        Picture p;
        Draw(s, *m_font, p);
        return p;
    }
    std::unique_ptr<platform::GlyphRaster> m_font;
};

// Counts the ink pixels from x0 to x1, both ends included. The focus is dotted, so callers ask
// whether there is any ink along a row rather than look at one pixel that may fall between dots.
int InkAlongRow(const Picture& p, int32_t y, int32_t x0, int32_t x1) {
    int n = 0;
    for (int32_t x = x0; x <= x1; ++x) n += p.At(x, y) == kInk;
    return n;
}

TEST(LauncherLayout, ControlsLieApartInsideTheWindowAndAnswerTheirClicks) {
    for (C a : kAll) {
        const Rect r = ControlRect(a);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, kWidth);
        EXPECT_LE(r.y + r.h, kHeight);
        EXPECT_EQ(ControlAt(r.CentreX(), r.CentreY()), a);
        EXPECT_EQ(ControlAt(r.x, r.y), a);
        // A rectangle holds its top left pixel but not the column at x + w, so this point, one
        // past the right edge on the bottom row, must not answer as this control.
        EXPECT_NE(ControlAt(r.x + r.w, r.y + r.h - 1), a);
        for (C b : kAll) {
            if (a == b) continue;
            const Rect o = ControlRect(b);
            // Two rectangles are apart when one ends before the other begins on either axis. The
            // comparison is <= because x + w is already outside, so controls may touch without
            // sharing a pixel.
            const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
            EXPECT_TRUE(apart) << int(a) << " " << int(b);
        }
    }
    EXPECT_EQ(ControlAt(2, 2), C::Count);
    EXPECT_EQ(ControlAt(kWidth / 2, 120), C::Count);  // the note takes no clicks
    EXPECT_EQ(ControlAt(-1, 240), C::Count);
}

// Runs through all four combinations, so a mark that followed the wrong setting would show.
TEST_F(LauncherView, MarksFollowTheChoice) {
    struct Case {
        bool d3d, noDialog;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        State s;
        s.useDirect3D = c.d3d;
        s.noDialog = c.noDialog;
        const Picture p = Drawn(s);
        const Rect d3d = MarkRect(C::Direct3D), dd = MarkRect(C::DirectDraw), box = MarkRect(C::NoDialog);
        // Offset 6,6 is where a selected circle has its dot; exactly one of the two circles may
        // have ink there.
        EXPECT_EQ(p.At(d3d.x + 6, d3d.y + 6), c.d3d ? kInk : kField);
        EXPECT_EQ(p.At(dd.x + 6, dd.y + 6), c.d3d ? kField : kInk);
        EXPECT_EQ(p.At(d3d.x + 6, d3d.y), kEdge);  // the circle's top
        EXPECT_EQ(p.At(d3d.x, d3d.y), kFace);      // outside the circle
        // Two points on the tick's strokes, inked only when the box is ticked. The point at 1,1
        // further down lies inside the frame but off the tick, and stays the field's colour either
        // way.
        EXPECT_EQ(p.At(box.x + 3, box.y + 6), c.noDialog ? kInk : kField);
        EXPECT_EQ(p.At(box.x + 9, box.y + 4), c.noDialog ? kInk : kField);
        EXPECT_EQ(p.At(box.x, box.y), kEdge);
        EXPECT_EQ(p.At(box.x + 1, box.y + 1), kField);
    }
}

TEST_F(LauncherView, TheFocusIsDottedAndEnterIsButtonIsOutlined) {
    for (C focus : kAll) {
        State s;
        s.focus = focus;
        // Keeps to states the keys can reach: when the focus is on one of the pair, that one is
        // also selected.
        s.useDirect3D = focus != C::DirectDraw;
        const Picture p = Drawn(s);
        for (C c : {C::Start, C::Cancel}) {
            const Rect r = ControlRect(c);
            // The dots run three pixels inside the button. The count includes both ends, so the
            // last column is x + w - 4, as far from the right edge as x + 3 is from the left.
            EXPECT_EQ(InkAlongRow(p, r.y + 3, r.x + 3, r.x + r.w - 4) > 0, c == focus) << int(focus) << " " << int(c);
            // Enter presses the focused button, or start when no button has the focus. With the
            // focus on NoDialog start is outlined; with it on cancel only cancel is.
            const bool pressedByEnter = c == focus || (c == C::Start && focus != C::Cancel);
            EXPECT_EQ(p.At(r.x, r.y + 5), pressedByEnter ? kDefaultEdge : kButtonEdge) << int(focus) << " " << int(c);
            // The outline is two pixels thick on the focused button, but only one on a start
            // button that is merely the default.
            EXPECT_EQ(p.At(r.x + 1, r.y + 5), c == focus ? kDefaultEdge : kButton) << int(focus) << " " << int(c);
        }
        for (C c : {C::Direct3D, C::DirectDraw, C::NoDialog}) {
            // The dots lie two pixels above the text, right of the mark.
            const Rect row = ControlRect(c), mark = MarkRect(c);
            const int32_t top = row.y + (row.h - kTextPixels) / 2 - 2;
            EXPECT_EQ(InkAlongRow(p, top, mark.x + mark.w + 3, mark.x + mark.w + 40) > 0, c == focus)
                << int(focus) << " " << int(c);
        }
    }
}

TEST_F(LauncherView, TheFaceGroupAndTexts) {
    const Picture p = Drawn(State{});
    EXPECT_EQ(p.At(2, 2), kFace);
    EXPECT_EQ(p.At(kWidth - 1, kHeight - 1), kFace);
    EXPECT_EQ(p.At(16, 50), kFrame);   // the group box's left side
    EXPECT_EQ(p.At(316, 91), kFrame);  // its bottom right corner
    EXPECT_EQ(p.At(24, 18), kFace);    // its top line gives way to the title
    EXPECT_EQ(p.At(20, 18), kFrame);
    // Two neighbouring rows are added up so that the check doesn't depend on which of them the
    // glyphs' strokes happen to cross.
    EXPECT_GT(InkAlongRow(p, 112, 16, 316) + InkAlongRow(p, 113, 16, 316), 0);  // the note, first line
    EXPECT_GT(InkAlongRow(p, 128, 16, 200) + InkAlongRow(p, 129, 16, 200), 0);  // and its second
    EXPECT_EQ(Drawn(State{}).pixels, p.pixels);  // the same state, the same pixels
}

// Builds the inside of each button by hand from the font's glyphs and compares it pixel by pixel
// with what Draw made. The border is left out on every side, as the outline has its own test.
TEST_F(LauncherView, AButtonsTextIsCentredGlyphByGlyph) {
    State s;
    s.focus = C::NoDialog;  // no dots inside the buttons
    const Picture p = Drawn(s);
    for (C c : {C::Start, C::Cancel}) {
        const char* label = c == C::Start ? "ゲーム開始" : "ゲーム中止";
        // The same text as label, but with one element per character, as Glyph takes them; label
        // only names the button in failure messages.
        const std::u32string text = c == C::Start ? U"ゲーム開始" : U"ゲーム中止";
        const Rect r = ControlRect(c);
        int32_t width = 0;
        for (char32_t ch : text) width += m_font->Glyph(ch).advance;
        Picture expected;
        for (int32_t y = r.y + 1; y < r.y + r.h - 1; ++y)
            for (int32_t x = r.x + 1; x < r.x + r.w - 1; ++x) expected.pixels[size_t(y * kWidth + x)] = kButton;
        // The division rounds down, so an odd pixel of space goes to the right: 15 spare pixels
        // leave 7 before the text and 8 after it.
        int32_t pen = r.x + (r.w - width) / 2;
        const int32_t baseline = r.y + (r.h - kTextPixels) / 2 + m_font->Ascent();
        for (char32_t ch : text) {
            const platform::GlyphBitmap& g = m_font->Glyph(ch);
            for (int32_t j = 0; j < g.height; ++j)
                for (int32_t i = 0; i < g.width; ++i)
                    if (g.Ink(i, j)) expected.pixels[size_t((baseline - g.top + j) * kWidth + pen + g.left + i)] = kInk;
            pen += g.advance;
        }
        int inked = 0;
        for (int32_t y = r.y + 1; y < r.y + r.h - 1; ++y)
            for (int32_t x = r.x + 1; x < r.x + r.w - 1; ++x) {
                // Stops at the first wrong pixel, since a text shifted by one would otherwise
                // report hundreds.
                ASSERT_EQ(p.At(x, y), expected.At(x, y)) << label << " at " << x << "," << y;
                inked += p.At(x, y) == kInk;
            }
        // Two blank buttons would also match each other, so some ink is required as proof that the
        // text was really drawn.
        EXPECT_GT(inked, 20) << label;
    }
}

}  // namespace
