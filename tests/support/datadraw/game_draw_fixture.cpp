/*
 * Sets up the sheets, tables and expected pictures for tests of the game's own drawing. SetUp
 * writes the bitmaps and fills the global tables, StartGame brings up the layer and loads the
 * surfaces, and Matches then draws once through the layer and once through a GameReference and
 * compares the two. The same pattern functions feed both the bitmap files and the reference, so a
 * cell's expected pixels come straight from its sheet's function.
 */
#include "tests/support/datadraw/game_draw_fixture.h"

#include "platform/sjis.h"

namespace {

// Patterns that differ between neighbours and between cells, with
// transparent pixels scattered through every cell.
uint8_t AccessoryPattern(int32_t x, int32_t y) {
    if ((x * 5 + y * 3) % 6 == 0) return 0;
    // The remainder is 0..254, so adding 1 keeps index 0 for the transparent pixels alone. At (1,
    // 0) the sum is 7 and the index 8.
    return uint8_t(1 + (x * 7 + y * 19 + (y / 16) * 5) % 255);
}

uint8_t CharacterPattern(int32_t x, int32_t y) {
    if ((x + y * 4) % 9 == 0) return 0;
    return uint8_t(1 + (x * 17 + y * 23 + (x / 48) * 31 + (y / 48) * 13) % 255);
}

uint8_t MapPattern(int32_t x, int32_t y) {
    if ((x * 2 + y * 3) % 7 == 0) return 0;
    return uint8_t(1 + (x * 29 + y * 11 + (x / 32) * 41 + (y / 32) * 7) % 255);
}

ItemData Item(int32_t index, const char* name, int32_t kind, int32_t category, int32_t price,
              const char* description) {
    ItemData item;
    item.m_nIndex = index;
    item.m_strName = sjis::SJ(name);
    item.m_nKind = kind;
    item.m_nCategory = category;
    item.m_nPrice = price;
    item.m_strDescription = sjis::SJ(description);
    return item;
}

SkillData Skill(int32_t index, const char* name, int32_t category, int32_t cost,
                const char* description) {
    SkillData skill;
    skill.SetDefaults();
    skill.m_nIndex = index;
    skill.m_strName = sjis::SJ(name);
    skill.m_nCategory = category;
    skill.m_nCost = cost;
    skill.m_strDescription = sjis::SJ(description);
    return skill;
}

ClassData Class(int32_t index, const char* name, int32_t graphic, int32_t move, int32_t flatMove) {
    ClassData cls;
    cls.SetDefaults();
    cls.m_nIndex = index;
    cls.m_strName = sjis::SJ(name);
    cls.m_nGraphic = graphic;
    cls.m_nMove = move;
    cls.m_bFlatMove = flatMove;
    return cls;
}

}  // namespace

const Sheet& AccessorySheet() {
    static const Sheet s{"bmp\\Accessory.bmp", 96, 112, AccessoryPattern};
    return s;
}
const Sheet& WideCharacterSheet() {
    static const Sheet s{"bmp\\Character.bmp", 288, 720, CharacterPattern};
    return s;
}
const Sheet& NarrowCharacterSheet() {
    static const Sheet s{"bmp\\Character.bmp", 240, 864, CharacterPattern};
    return s;
}
const Sheet& UnitMapSheet() {
    static const Sheet s{"bmp\\MapChara.bmp", 128, 480, MapPattern};
    return s;
}
const Sheet& MarkedUnitMapSheet() {
    // Describes surface 14 after StartGame has painted its rows, not a bitmap of its own. The mark
    // also replaces transparent pixels, so rows 0, 4, 8 and so on are solid.
    static const Sheet s{"bmp\\MapChara.bmp", 128, 480, [](int32_t x, int32_t y) {
                             return y % 4 == 0 ? uint8_t(kSecondSheetMark) : MapPattern(x, y);
                         }};
    return s;
}

void FillGameDatabase() {
    // The lists must have their three entries before the loop below indexes them.
    game_tables::SetListSizes(1, 3, 3);
    const int32_t itemIcons[] = {3, 7, 12}, skillIcons[] = {20, 21, 25};
    for (int32_t i = 0; i < 3; ++i) {
        SysData.m_vecItemCategory[i].m_nIcon = itemIcons[i];
        SysData.m_vecSkillCategory[i].m_nIcon = skillIcons[i];
    }
    SysData.m_nSellRate = 50;
    SysData.m_bScout = 1;
    vecItem = {Item(0, "なし", ITEM_MEDICINE, 2, 5, "なにもない"),
               Item(1, "ロングソード", ITEM_WEAPON, 1, 1200, "ながいけん"),
               Item(2, "かわのよろい", ITEM_ARMOUR, 2, 300, "かわのよろい"),
               Item(3, "やくそう", ITEM_MEDICINE, 0, 15, "ＨＰを３０かいふく")};
    vecSkill = {Skill(0, "なし", 2, 1, "なにもない"),
                Skill(1, "ファイア", 1, 6, "ほのおでこうげき"),
                Skill(2, "ヒール", 0, 3, "きずをなおす")};
    vecClass = {Class(0, "なし", 5, 1, 0), Class(1, "ナイト", 17, 5, 1),
                Class(2, "メイジ", 3, 4, 0)};
}

void GameDrawTest::SetUp() {
    // The base set-up writes its own smaller sheets as bmp/Character.bmp and bmp/MapChara.bmp, so
    // the writes below have to follow it.
    TextDrawTest::SetUp();
    m_game.Write("bmp/Accessory.bmp", SheetFile(AccessorySheet()));
    m_game.Write("bmp/Character.bmp", SheetFile(WideCharacterSheet()));
    m_game.Write("bmp/MapChara.bmp", SheetFile(UnitMapSheet()));
    FillGameDatabase();
}

void GameDrawTest::UseNarrowCharacterSheet() {
    m_game.Write("bmp/Character.bmp", SheetFile(NarrowCharacterSheet()));
}

bool GameDrawTest::StartGame(Mode mode) {
    if (!StartText(mode)) return false;
    if (!DDLoadSurfaces(Surfaces, {6, 7, 13, 14})) return false;
    // Must paint the same rows as MarkedUnitMapSheet, y % 4 == 0; changing the step or the colour
    // in one place alone makes the sprites of surface 14 mismatch.
    for (int32_t y = 0; y < Surfaces[14].nHeight; y += 4)
        DDFillRect(Surfaces[14], 0, y, Surfaces[14].nWidth, 1, kSecondSheetMark);
    return true;
}

::testing::AssertionResult GameDrawTest::Matches(
    const std::string& name, const std::function<void()>& draw,
    const std::function<void(GameReference&)>& expect) {
    // Both pictures start from colour 16, so pixels that neither side draws compare equal. The
    // mode comes from Start, so the layer has to be started first.
    DDClear(BackBuffer, 16);
    draw();
    const Picture actual = PictureOf(Present());
    GameReference ref(m_mode);
    ref.Clear(16);
    expect(ref);
    return SamePicture(actual, ref.Result(), name + "-" + ModeName(m_mode));
}

GameReference::GameReference(Mode mode) : TextReference(mode), m_mode(mode) {}

void GameReference::Cell(int32_t x, int32_t y, const Sheet& sheet, int32_t sx, int32_t sy,
                         int32_t w, int32_t h) {
    // Cuts the cell at the sheet's right and bottom edges: a 48-pixel cell at sx 216 of a
    // 240-pixel sheet draws 24 columns. Index 0 leaves what is already in the picture.
    for (int32_t v = 0; v < h; ++v)
        for (int32_t u = 0; u < w; ++u)
            if (sx + u < sheet.width && sy + v < sheet.height)
                if (const uint8_t index = sheet.index(sx + u, sy + v))
                    Put(x + u, y + v, TextModeRgb(m_mode, index));
}

void GameReference::Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pal) {
    for (int32_t v = 0; v < h; ++v)
        for (int32_t u = 0; u < w; ++u) Put(x + u, y + v, TextModeRgb(m_mode, pal));
}

void GameReference::Text(int32_t x, int32_t y, int32_t font, std::u32string_view text) {
    const int32_t pal = font == 0 ? 190 : 191;
    const bool icons = font == 0;
    int32_t cx = x, cy = y;
    for (const char32_t c : text) {
        if (c == U'\n') {
            cx = x;
            cy += 16;
            continue;
        }
        const bool halfWidth = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
        // With icons on, 'c' becomes icon 2 and no letter is drawn; in font 1 the same character
        // falls through to Glyph.
        if (icons && c >= U'a' && c <= U'z')
            Icon(cx, cy, int32_t(c - U'a'));
        else if (c != U' ' && c != U'\u3000')
            Glyph(cx, cy, c, halfWidth, 16, 16, pal);
        // Half-width characters and blanks take the full 16-pixel step too, so column n of a line
        // is at x + 16 * n.
        cx += 16;
    }
}
