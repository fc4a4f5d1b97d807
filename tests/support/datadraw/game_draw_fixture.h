#pragma once
// The game data drawn through the drawing layer: the text fixture's game
// folder plus the accessory, character and map-character sheets, a small
// database (names, categories with their icons, prices, classes with their
// pictures), and a reference that adds sheet cells, fills and text laid out
// cell by cell to the text reference.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tests/support/draw/text_fixture.h"
#include "tests/support/game_tables.h"

const Sheet& AccessorySheet();        // surface 6: 96 x 112, keyed
const Sheet& WideCharacterSheet();    // surface 7: 288 x 720, faces in columns of 15
const Sheet& NarrowCharacterSheet();  // surface 7: 240 x 864, faces in one column
const Sheet& UnitMapSheet();          // surface 13: 128 x 480, keyed
// Surface 14 as the tests make it: the map sheet with every fourth row
// (y % 4 == 0) filled with colour kSecondSheetMark, so that its sprites
// differ from those of surface 13.
const Sheet& MarkedUnitMapSheet();
constexpr int32_t kSecondSheetMark = 77;

// The database of the pictures:
// - item categories with icons 3, 7, 12; skill categories with icons 20, 21, 25;
//   sell rate 50; scout points in use;
// - items 1 ロングソード (weapon, category 1, price 1200), 2 かわのよろい
//   (armour, category 2, price 300), 3 やくそう (medicine, category 0,
//   price 15, description "ＨＰを３０かいふく");
// - skills 1 ファイア (category 1, cost 6, description "ほのおでこうげき"),
//   2 ヒール (category 0, cost 3);
// - classes 1 ナイト (picture 17, move 5, flat move), 2 メイジ (picture 3,
//   move 4).
void FillGameDatabase();

class GameReference;

class GameDrawTest : public TextDrawTest {
protected:
    void SetUp() override;
    // The text fixture's start, then surfaces 6, 7, 13 and 14, 14 marked.
    bool StartGame(Mode mode);
    // Before StartGame: faces come from the one-column sheet.
    void UseNarrowCharacterSheet();
    // Clears the back buffer to colour 16, draws, presents, and compares
    // with the picture that expect builds over colour 16 (name-mode on a
    // mismatch).
    ::testing::AssertionResult Matches(const std::string& name, const std::function<void()>& draw,
                                       const std::function<void(GameReference&)>& expect);
};

// The expected picture of the game's drawing.
class GameReference : public TextReference {
public:
    explicit GameReference(Mode mode);

    // The w x h cell of sheet at (sx, sy), keyed (index 0 is not drawn).
    void Cell(int32_t x, int32_t y, const Sheet& sheet, int32_t sx, int32_t sy, int32_t w,
              int32_t h);
    // Icon n of the symbol sheet.
    void Icon(int32_t x, int32_t y, int32_t n) { TextReference::Icon(x, y, n, 16); }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pal);
    // Text of font 0 (colour 190, icons on) or 1 (colour 191) on the 16-pixel
    // cell grid from (x, y): U+0020..U+007E and half-width katakana in
    // half-width cells, everything else full-width; blanks draw nothing;
    // with icons 'a'..'z' are icons; '\n' starts the next line.
    void Text(int32_t x, int32_t y, int32_t font, std::u32string_view text);

private:
    Mode m_mode;
};

// The modes the game's pictures are compared in.
inline constexpr Mode kGameDrawModes[] = {Mode::D3D32Window, Mode::DD32Window, Mode::DD8Full,
                                          Mode::DD16Full};
