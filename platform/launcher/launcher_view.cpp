/*
 * Paints the launcher into a Picture and tells which control lies under a point. Draw clears the
 * picture, wraps it and the font in a Canvas, then paints the group frame, the marked rows, the
 * note and the buttons from a State that it only reads. After the clearing, pixels reach the
 * picture through Canvas::Put, which clips them. ControlRect supplies the positions both for
 * painting and for ControlAt, so a control moved there moves in both.
 */
#include "platform/launcher/launcher_view.h"

#include <algorithm>
#include <string_view>

#include "platform/font/glyph_raster.h"
#include "platform/sjis.h"

namespace platform::launcher {
namespace {

constexpr const char* kGroupText = "描画モード";
constexpr const char* kDirect3DText = "Direct3D";
constexpr const char* kDirectDrawText = "DirectDraw";
constexpr const char* kNoteText = "詳細な設定は環境設定ファイル「System.ini」で行って下さい。";
constexpr const char* kNoDialogText = "次回からこのダイアログを表示しない";
constexpr const char* kStartText = "ゲーム開始";
constexpr const char* kCancelText = "ゲーム中止";

constexpr Rect kGroupFrame{16, 18, 301, 74};
constexpr int32_t kGroupTextX = 26;
constexpr Rect kNoteArea{16, 106, 301, 40};
constexpr int32_t kLineHeight = 16;
constexpr int32_t kMarkSize = 13;
constexpr int32_t kMarkToText = 5;  // from a mark's right edge to its text

// Holds references only, so the picture and the font must outlive it; Draw makes one for each
// call.
class Canvas {
public:
    Canvas(Picture& picture, GlyphRaster& font) : m_pic(picture), m_font(font) {}

    void Put(int32_t x, int32_t y, uint32_t colour) {
        // Clipping here lets the shapes and glyphs run over the border without checks of their
        // own. The index is row by row, so the picture must keep its kWidth * kHeight pixels.
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            m_pic.pixels[size_t(y) * size_t(kWidth) + size_t(x)] = colour;
    }
    void Fill(const Rect& r, uint32_t colour) {
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) Put(x, y, colour);
    }
    // The frame lies inside the rectangle: its last column is x + w - 1 and its last row y + h -
    // 1. Corners are written twice with the same colour.
    void Outline(const Rect& r, uint32_t colour) {
        for (int32_t x = r.x; x < r.x + r.w; ++x) {
            Put(x, r.y, colour);
            Put(x, r.y + r.h - 1, colour);
        }
        for (int32_t y = r.y; y < r.y + r.h; ++y) {
            Put(r.x, y, colour);
            Put(r.x + r.w - 1, y, colour);
        }
    }
    // Every other pixel of the outline, as a focus rectangle is drawn.
    void Dots(const Rect& r) {
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x) {
                const bool edge = x == r.x || x == r.x + r.w - 1 || y == r.y || y == r.y + r.h - 1;
                // The parity is taken from picture coordinates, not from the rectangle's corner,
                // so dots alternate along an edge wherever the rectangle starts.
                if (edge && ((x + y) & 1) == 0) Put(x, y, kInk);
            }
    }

    int32_t Advance(char32_t c) { return m_font.Glyph(c).advance; }
    // Adds up the same advances by which Text moves its pen, so a width measured beforehand
    // matches the text drawn later; centring and the gap in the group frame depend on that.
    int32_t Measure(std::string_view cp932) {
        int32_t w = 0;
        for (sjis::Walker it(cp932); !it.Done(); it.Next()) w += Advance(sjis::ToCodePoint(it.Char()));
        return w;
    }
    void Glyph(char32_t c, int32_t penX, int32_t top) {
        const GlyphBitmap& g = m_font.Glyph(c);
        // Callers give the top of the line, while a glyph is placed from the baseline: its first
        // row lies g.top rows above it, and g.left shifts it sideways from the pen.
        const int32_t baseline = top + m_font.Ascent();
        for (int32_t j = 0; j < g.height; ++j)
            for (int32_t i = 0; i < g.width; ++i)
                if (g.Ink(i, j)) Put(penX + g.left + i, baseline - g.top + j, kInk);
    }
    // Returns the text's width.
    int32_t Text(std::string_view cp932, int32_t x, int32_t top) {
        int32_t pen = x;
        for (sjis::Walker it(cp932); !it.Done(); it.Next()) {
            const char32_t c = sjis::ToCodePoint(it.Char());
            Glyph(c, pen, top);
            pen += Advance(c);
        }
        return pen - x;
    }
    // Wrapped at character boundaries to the area's width, as a static text
    // control breaks a line of Japanese.
    void Paragraph(std::string_view cp932, const Rect& area) {
        int32_t pen = area.x, top = area.y;
        for (sjis::Walker it(cp932); !it.Done(); it.Next()) {
            const char32_t c = sjis::ToCodePoint(it.Char());
            // The second condition keeps a character wider than the whole area on the current line
            // instead of leaving an empty line before it. Only the width is tested; the area's
            // height does not stop the text.
            if (pen + Advance(c) > area.x + area.w && pen > area.x) {
                pen = area.x;
                top += kLineHeight;
            }
            Glyph(c, pen, top);
            pen += Advance(c);
        }
    }

private:
    Picture& m_pic;
    GlyphRaster& m_font;
};

// Centres a line of kTextPixels in the row: a 20-pixel row puts it 4 pixels down, a 30-pixel
// button 9.
int32_t TextTop(const Rect& row) { return row.y + (row.h - kTextPixels) / 2; }

const char* LabelOf(Control c) {
    switch (c) {
        case Control::Direct3D: return kDirect3DText;
        case Control::DirectDraw: return kDirectDrawText;
        case Control::NoDialog: return kNoDialogText;
        case Control::Start: return kStartText;
        case Control::Cancel: return kCancelText;
        case Control::Count: break;
    }
    return "";
}

void DrawRadio(Canvas& canvas, const Rect& box, bool selected) {
    // Pixel centres against a circle of 6.5 pixels, in half pixels.
    for (int32_t y = 0; y < kMarkSize; ++y)
        for (int32_t x = 0; x < kMarkSize; ++x) {
            // Distances are squared to avoid roots: 169, 121 and 49 are 13, 11 and 7 half pixels.
            // Along the middle row (y = 6), x = 0 gives 144 and is edge, x = 1 gives 100 and is
            // field, and x = 3 gives 36, which is ink when selected.
            const int32_t d = (2 * x - 12) * (2 * x - 12) + (2 * y - 12) * (2 * y - 12);
            if (d > 169) continue;
            uint32_t colour = d > 121 ? kEdge : kField;
            if (selected && d <= 49) colour = kInk;
            canvas.Put(box.x + x, box.y + y, colour);
        }
}

void DrawCheckBox(Canvas& canvas, const Rect& box, bool checked) {
    canvas.Fill(box, kField);
    canvas.Outline(box, kEdge);
    if (!checked) return;
    // The tick's short arm runs down to the right from (3, 6) to (5, 8) within the box, each step
    // two pixels tall.
    for (int32_t i = 0; i < 3; ++i) {
        canvas.Put(box.x + 3 + i, box.y + 6 + i, kInk);
        canvas.Put(box.x + 3 + i, box.y + 7 + i, kInk);
    }
    // The long arm starts where the short one ends and climbs to (9, 4), so the two share the
    // pixels at the corner.
    for (int32_t i = 0; i < 5; ++i) {
        canvas.Put(box.x + 5 + i, box.y + 8 - i, kInk);
        canvas.Put(box.x + 5 + i, box.y + 9 - i, kInk);
    }
}

// A radio button or the check box: its mark, its text, the focus round the text.
void DrawMarked(Canvas& canvas, const State& state, Control c) {
    const Rect row = ControlRect(c);
    const Rect mark = MarkRect(c);
    // One flag serves both radio buttons: comparing "is this Direct3D" with useDirect3D is true
    // for exactly one of the pair, so they can't both show as selected.
    if (c == Control::NoDialog)
        DrawCheckBox(canvas, mark, state.noDialog);
    else
        DrawRadio(canvas, mark, (c == Control::Direct3D) == state.useDirect3D);
    const int32_t textX = mark.x + mark.w + kMarkToText;
    const int32_t top = TextTop(row);
    const int32_t width = canvas.Text(sjis::SJ(LabelOf(c)), textX, top);
    // The dots go round the text actually drawn, two pixels out on each side, which is why Text's
    // returned width is needed first.
    if (state.focus == c) canvas.Dots(Rect{textX - 2, top - 2, width + 4, kTextPixels + 4});
}

void DrawButton(Canvas& canvas, const State& state, Control c) {
    const Rect r = ControlRect(c);
    // The button Enter would press is the one outlined as the default.
    const bool focused = state.focus == c;
    // Must agree with the Enter case of Apply: a focused button is the default, and Start is the
    // default while the focus is on a radio button or the check box. Focus on Cancel takes the
    // outline from Start.
    const bool isDefault = focused || (c == Control::Start && state.focus != Control::Cancel);
    canvas.Fill(r, kButton);
    canvas.Outline(r, isDefault ? kDefaultEdge : kButtonEdge);
    // A second outline one pixel further in makes the focused button's border two pixels thick; a
    // default button without focus keeps one.
    if (isDefault && focused) canvas.Outline(Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kDefaultEdge);
    const std::string& label = sjis::SJ(LabelOf(c));
    canvas.Text(label, r.x + (r.w - canvas.Measure(label)) / 2, TextTop(r));
    if (focused) canvas.Dots(Rect{r.x + 3, r.y + 3, r.w - 6, r.h - 6});
}

}  // namespace

// The rectangles do not overlap. The two buttons stand symmetrically in the 333-pixel width: 56
// pixels are left of Start, and 333 - (177 + 100) = 56 right of Cancel.
Rect ControlRect(Control control) {
    switch (control) {
        case Control::Direct3D: return Rect{32, 34, 200, 20};
        case Control::DirectDraw: return Rect{32, 60, 200, 20};
        case Control::NoDialog: return Rect{14, 152, 260, 20};
        case Control::Start: return Rect{56, 226, 100, 30};
        case Control::Cancel: return Rect{177, 226, 100, 30};
        case Control::Count: break;
    }
    return Rect{};
}

Rect MarkRect(Control control) {
    const Rect row = ControlRect(control);
    if (control == Control::Start || control == Control::Cancel || control == Control::Count) return Rect{};
    // Centred in the row with the odd pixel left below: (20 - 13) / 2 = 3, so the mark of Direct3D
    // starts at (34, 37).
    return Rect{row.x + 2, row.y + (row.h - kMarkSize) / 2, kMarkSize, kMarkSize};
}

Control ControlAt(int32_t x, int32_t y) {
    // Walks the enumerators by value, so they must stay consecutive from 0 with Count last. As no
    // two rectangles overlap, the order of the search does not matter.
    for (int i = 0; i < int(Control::Count); ++i)
        if (ControlRect(Control(i)).Contains(x, y)) return Control(i);
    return Control::Count;
}

void Draw(const State& state, GlyphRaster& font, Picture& out) {
    // Clearing everything first lets one Picture be drawn into again without old dots or marks
    // showing through.
    std::fill(out.pixels.begin(), out.pixels.end(), kFace);
    Canvas canvas(out, font);

    canvas.Outline(kGroupFrame, kFrame);
    const std::string& group = sjis::SJ(kGroupText);
    // Half the text height above the frame puts the caption across its top line: 18 - 6 = 12, so
    // the text covers rows 12 to 23 and the line is at row 18.
    const int32_t groupTop = kGroupFrame.y - kTextPixels / 2;
    // Wipes the frame's line behind the caption with three pixels to spare on either side; it has
    // to come after the outline and before the text.
    canvas.Fill(Rect{kGroupTextX - 3, groupTop, canvas.Measure(group) + 6, kTextPixels}, kFace);
    canvas.Text(group, kGroupTextX, groupTop);

    DrawMarked(canvas, state, Control::Direct3D);
    DrawMarked(canvas, state, Control::DirectDraw);
    canvas.Paragraph(sjis::SJ(kNoteText), kNoteArea);
    DrawMarked(canvas, state, Control::NoDialog);
    DrawButton(canvas, state, Control::Start);
    DrawButton(canvas, state, Control::Cancel);
}

}  // namespace platform::launcher
