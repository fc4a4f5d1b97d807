// Text drawn by the three fonts through every back end, compared pixel for
// pixel with pictures built from the glyph masks and the cell grid. The
// expected layout of each text is written out cell by cell (what stands in
// each cell: a half-width or full-width glyph, an icon, or nothing), so the
// pictures do not depend on the fonts' own walking of the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/draw/draw.h"
#include "engine/draw/font.h"
#include "platform/sjis.h"
#include "tests/support/draw/text_fixture.h"

namespace {

using sjis::SJ;

// What the reference needs to place and colour a font's glyphs. cell is both the step to the next
// character and the step to the next line, while height is the glyph's own height, so kFont2 has
// glyphs 30 high in cells of 32.
struct FontShape {
    int32_t cell, height, pal;
};
constexpr FontShape kFont0{16, 16, 190};
constexpr FontShape kFont1{16, 16, 191};
constexpr FontShape kFont2{32, 30, 190};

// One line of expected cells: chars[i] in cell i, drawn as kinds[i]:
// 'h' half-width glyph, 'f' full-width glyph, 'i' icon (chars[i] - 'a'),
// ' ' nothing.
struct Line {
    // UTF-32, so one element is one cell whatever the character's length in Shift-JIS, and kinds
    // can be indexed alongside it.
    std::u32string chars;
    std::string kinds;
};

// Half-width and full-width glyphs take one cell alike, so cell i of row r lies at x + i * cell, y
// + r * cell. With kFont2 at 64, 320 the third character of the second line stands at 128, 352.
void ExpectLines(TextReference& ref, int32_t x, int32_t y, const FontShape& font,
                 const std::vector<Line>& lines) {
    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        // Guards the indexing of kinds below. A failed ASSERT leaves only this function, so the
        // calling case goes on with its remaining lines.
        ASSERT_EQ(line.chars.size(), line.kinds.size());
        for (size_t i = 0; i < line.chars.size(); ++i) {
            const int32_t cx = x + int32_t(i) * font.cell, cy = y + int32_t(row) * font.cell;
            switch (line.kinds[i]) {
                case 'h':
                    ref.Glyph(cx, cy, line.chars[i], true, font.cell, font.height, font.pal);
                    break;
                case 'f':
                    ref.Glyph(cx, cy, line.chars[i], false, font.cell, font.height, font.pal);
                    break;
                case 'i':
                    // Icons are counted from 'a': 'a' is 0, 'z' is 25.
                    ref.Icon(cx, cy, int32_t(line.chars[i] - U'a'), font.cell);
                    break;
                default:
                    break;
            }
        }
    }
}

// draw goes through the real fonts and expect paints the same scene into the reference. Both start
// from a screen cleared to colour 16, so expect must account for everything draw makes visible.
struct TextCase {
    const char* name;
    std::function<void()> draw;
    std::function<void(TextReference&)> expect;
};

// Built on the first call and then kept, since the tests hold indices into the list and references
// to its entries. A new case needs a name that is valid inside a test name.
const std::vector<TextCase>& Cases() {
    static const std::vector<TextCase> cases = {
        {"HalfWidth",
         [] {
             // With icons off the lower-case "xyz" is expected as glyphs; the cases that leave the
             // setting alone expect icons there.
             Fonts[1].m_bIcons = 0;
             Fonts[1].DrawString(BackBuffer, 8, 8, "ABC xyz\n0123!?\\~");
             Fonts[1].DrawString(BackBuffer, 8, 48, SJ("ｱｲｳｴｵﾞ"));
             Fonts[1].Printf(BackBuffer, 200, 8, "%-4s|%03d", "ab", 7);
         },
         [](TextReference& ref) {
             ExpectLines(ref, 8, 8, kFont1, {{U"ABC xyz", "hhh hhh"}, {U"0123!?\\~", "hhhhhhhh"}});
             ExpectLines(ref, 8, 48, kFont1, {{U"ｱｲｳｴｵﾞ", "hhhhhh"}});
             // The padding of %-4s leaves two empty cells: "ab", two blanks, '|' and "007" make
             // eight cells.
             ExpectLines(ref, 200, 8, kFont1, {{U"ab  |007", "hh  hhhh"}});
         }},
        {"FullWidth",
         [] {
             Fonts[0].DrawString(BackBuffer, 16, 16, SJ("ＲＰＧ：あいう漢字\n「ソード」　ッ"));
             Fonts[1].DrawString(BackBuffer, 16, 64, SJ("剣と盾、Ｌｖ９９"));
         },
         [](TextReference& ref) {
             ExpectLines(ref, 16, 16, kFont0,
                         {{U"ＲＰＧ：あいう漢字", "fffffffff"}, {U"「ソード」　ッ", "fffff f"}});
             ExpectLines(ref, 16, 64, kFont1, {{U"剣と盾、Ｌｖ９９", "ffffffff"}});
         }},
        {"InlineIcons", [] { Fonts[0].DrawString(BackBuffer, 32, 40, SJ("abz ABZ\nＢｂ\ny!")); },
         [](TextReference& ref) {
             ExpectLines(ref, 32, 40, kFont0,
                         {{U"abz ABZ", "iii hhh"}, {U"Ｂｂ", "ff"}, {U"y!", "ih"}});
         }},
        {"ShiftJisTrailBytes",
         [] {
             // ソ ends in 5C, ッ in 62 ('b'); 82 before a line feed and at the
             // end of the text is a lone lead byte.
             Fonts[0].DrawString(BackBuffer, 48, 100, SJ("ソ\\ッ") + "\x82\nA\x82");
             Fonts[0].Printf(BackBuffer, 48, 140, "%s", SJ("ソｚ").c_str());
         },
         [](TextReference& ref) {
             // Each lone lead byte takes an empty cell, and the line feed after the first one
             // still breaks the line, so 'A' stands at y 116.
             ExpectLines(ref, 48, 100, kFont0, {{U"ソ\\ッ ", "fhf "}, {U"A ", "h "}});
             ExpectLines(ref, 48, 140, kFont0, {{U"ソｚ", "ff"}});
         }},
        {"FramedWindow",
         [] {
             Fonts[0].DrawFrame(BackBuffer, 40, 200, 200, 64);
             Fonts[0].DrawString(BackBuffer, 56, 200, SJ("ステータス"));
             Fonts[0].DrawStringInFrame(BackBuffer, 300, 200, 0, 0, "abc", 8);
             Fonts[0].PrintfInFrame(BackBuffer, 300, 240, 0, 0, "%s%d", SJ("ＨＰ").c_str(), 42);
         },
         [](TextReference& ref) {
             ref.Frame(40, 200, 200, 64);
             ExpectLines(ref, 56, 200, kFont0, {{U"ステータス", "fffff"}});
             // A size of 0, 0 is taken from the text: three cells of 16 plus the margin of 8 give
             // 56 by 16. The margin is added once, on the left, which puts the text at 308.
             ref.Frame(300, 200, 56, 16);
             ExpectLines(ref, 308, 200, kFont0, {{U"abc", "iii"}});
             ref.Frame(300, 240, 64, 16);
             ExpectLines(ref, 300, 240, kFont0, {{U"ＨＰ42", "ffhh"}});
         }},
        {"CentredWindow",
         [] {
             Fonts[0].DrawFrame(BackBuffer, 10000, 30, 200, 32);
             Fonts[0].DrawStringInFrame(BackBuffer, 10000, 10000, 0, 0, SJ("センター\nOK"), 16);
             Fonts[0].PrintfInFrame(BackBuffer, 100, 10000, 0, 0, "%d", 7);
         },
         [](TextReference& ref) {
             ref.Frame(220, 30, 200, 32);
             // The coordinate 10000 centres on the 640 x 480 screen. The widest line has four
             // cells, so the frame is 4 * 16 + 16 = 80 wide and 32 high, at (640 - 80) / 2 = 280
             // and (480 - 32) / 2 = 224.
             ref.Frame(280, 224, 80, 32);
             ExpectLines(ref, 296, 224, kFont0, {{U"センター", "ffff"}, {U"OK", "hh"}});
             // Only y is centred here, (480 - 16) / 2 = 232; x stays at 100.
             ref.Frame(100, 232, 16, 16);
             ExpectLines(ref, 100, 232, kFont0, {{U"7", "h"}});
         }},
        {"LargeFont", [] { Fonts[2].DrawString(BackBuffer, 64, 320, SJ("Ａa1ｶ\n語 z")); },
         [](TextReference& ref) {
             ExpectLines(ref, 64, 320, kFont2, {{U"Ａa1ｶ", "fihh"}, {U"語 z", "f i"}});
         }},
        {"IntoAnotherSurface",
         [] {
             ASSERT_TRUE(DDLoadSurfaces(Surfaces, {18}));
             Fonts[0].DrawString(Surfaces[18], 4, 4, SJ("Ａb1\nエ"));
             DDBlt(BackBuffer, 300, 300, 128, 96, Surfaces[18], 0, 0, 1);
         },
         [](TextReference& ref) {
             // Text at 4, 4 of the surface lands at 304, 304 after the blit. Nothing else is
             // expected, so the rest of the copied 128 x 96 area must leave the background as it
             // was.
             ExpectLines(ref, 304, 304, kFont0, {{U"Ａb1", "fih"}, {U"エ", "f"}});
         }},
        {"IntoABitmap",
         [] {
             Fonts[1].DrawString(Surfaces[2], 8, 8, SJ("地図x"));
             Fonts[1].DrawFrame(BackBuffer, 40, 40, 96, 32);
         },
         [](TextReference& ref) {
             // The text drawn into Surfaces[2] at 8, 8 is expected inside the frame at 40 + 8, 40
             // + 8: the frame of Fonts[1] shows that surface's picture, changes included.
             ref.Frame(40, 40, 96, 32);
             ExpectLines(ref, 48, 48, kFont1, {{U"地図x", "ffi"}});
         }},
        {"OffTheEdges",
         [] {
             Fonts[0].DrawString(BackBuffer, -8, 472, SJ("あAb"));
             Fonts[0].DrawString(BackBuffer, 628, -10, SJ("漢z"));
         },
         [](TextReference& ref) {
             // Clipping at the left and bottom edges: half of the first glyph and only the top 8
             // rows of the line remain.
             ExpectLines(ref, -8, 472, kFont0, {{U"あAb", "fhi"}});
             // At the right and top edges the first glyph keeps 12 columns and 6 rows; the icon at
             // 644 is wholly off the screen.
             ExpectLines(ref, 628, -10, kFont0, {{U"漢z", "fi"}});
         }},
    };
    return cases;
}

using TextParam = std::tuple<Mode, size_t>;

class TextScenes : public TextDrawTest, public ::testing::WithParamInterface<TextParam> {};

// The picture is taken from the presented frame, not from the back buffer, so the present of each
// mode is tested too.
TEST_P(TextScenes, MatchTheReferencePicture) {
    const auto [mode, index] = GetParam();
    const TextCase& c = Cases()[index];
    ASSERT_TRUE(StartText(mode));
    DDClear(BackBuffer, 16);
    c.draw();
    const Picture actual = PictureOf(Present());
    TextReference ref(mode);
    ref.Clear(16);
    c.expect(ref);
    EXPECT_TRUE(
        SamePicture(actual, ref.Result(), std::string("text-") + c.name + "-" + ModeName(mode)));
}

// Six modes times ten cases, named like HalfWidth_ plus the mode.
INSTANTIATE_TEST_SUITE_P(AllTexts, TextScenes,
                         ::testing::Combine(::testing::Values(Mode::D3D32Window, Mode::D3D32Full,
                                                              Mode::DD32Window, Mode::DD32Full,
                                                              Mode::DD8Full, Mode::DD16Full),
                                            ::testing::Range<size_t>(0, Cases().size())),
                         [](const ::testing::TestParamInfo<TextParam>& info) {
                             return std::string(Cases()[std::get<1>(info.param)].name) + "_" +
                                    ModeName(std::get<0>(info.param));
                         });

class TextCrossBackEnd : public TextDrawTest {
protected:
    // Draws all cases in list order onto one screen, so later ones may cover or be affected by
    // earlier ones. That does no harm, as the result is compared only with the same sequence on
    // another back end. The resets before the start keep one mode's state out of the next.
    Picture Scene(Mode mode) {
        ResetFontsForTest();
        ResetDrawingLayerForTest();
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(StartText(mode));
        DDClear(BackBuffer, 16);
        for (const TextCase& c : Cases()) c.draw();
        // Taken before the surfaces are released below.
        Picture p = PictureOf(Present());
        ResetFontsForTest();
        DDReleaseAll();
        return p;
    }
};

// No reference picture is involved: the Direct3D scene is the measure for the other two. The
// 16-bit mode is compared only with its own reference, in TextScenes.
TEST_F(TextCrossBackEnd, Direct3D32DirectDraw32AndDirectDraw8GiveTheSamePixels) {
    const Picture d3d = Scene(Mode::D3D32Window);
    EXPECT_TRUE(SamePicture(Scene(Mode::DD32Window), d3d, "text-cross-dd32"));
    EXPECT_TRUE(SamePicture(Scene(Mode::DD8Full), d3d, "text-cross-dd8"));
}

}  // namespace
