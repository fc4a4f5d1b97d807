// The camp's pictures: the base screen (menu, party grid, money), the grid
// screens with the member under the cursor, a member's screens, the
// windows and the cursors of the accessory sheet.
#include <algorithm>

#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"
#include "engine/util/format.h"
#include "platform/sjis.h"
#include "play/camp/camp_input.h"
#include "play/camp/camp_layout.h"
#include "play/camp/camp_scene.h"
#include "play/list_window.h"
#include "play/party_grid.h"

namespace {

// Cells of the accessory sheet.
struct SheetCell {
    // Pixel offset of the cell in the sheet; size is both its width and its height, so a cell is
    // square.
    int32_t x, y, size;
};
constexpr SheetCell kListCursor = {64, 0, 16};
constexpr SheetCell kListTag = {80, 0, 16};
constexpr SheetCell kGridCursor = {0, 32, 32};
constexpr SheetCell kFirstPickTag = {32, 32, 32};

// Only the pixel position of the entry is used, never its row, so a move or a hand-set m_nX and
// m_nY has to come before the draw.
void DrawCell(const SheetCell& cell, const CursorEntry& at) {
    DDBlt(BackBuffer, at.m_nX, at.m_nY, cell.size, cell.size, Surfaces.At(SURF_ACCESSORY), cell.x,
          cell.y, 1);
}

// A null unit, as from an empty grid cell, leaves the panel area as the clear left it.
void DrawStatusPanel(const FriendUnit* unit) {
    if (unit) unit->DrawStatus(BackBuffer, kStatusX, kStatusY, true);
}

}  // namespace

std::string camp::DifficultyText(int32_t difficulty) {
    std::string text;
    Format(text, sjis::SJ("なんいどのへんこう\n　　　　%d").c_str(), difficulty);
    return text;
}

// Converted on the first call and kept for the rest of the run, so the c_str() that StateEquip
// hands to the list window stays valid.
const std::string& camp::UnequipLabel() {
    static const std::string label = sjis::SJ("そうびをはずす");
    return label;
}

// The clear has to come first, as the rest is laid over it. No cursor is drawn here: callers add
// their own, and Leave fades out without one.
void CampScene::DrawBase() {
    DDClear(BackBuffer, 16);
    DrawMenu();
    DrawPartyGrid(BackBuffer, kGridX, kGridY, 0);
    DrawMoney(BackBuffer, kMoneyX, kMoneyY);
}

void CampScene::DrawMenu() {
    Font& font = Fonts[0];
    const int32_t rows = static_cast<int32_t>(m_vecCommands.size());
    // Text starts 16 pixels inside the frame, at x 80, which leaves x 64 to 79 free for the
    // 16-pixel tag of DrawCommandTag.
    font.DrawFrame(BackBuffer, kMenuX, kMenuY, kMenuWidth, rows * 16);
    for (int32_t row = 0; row < rows; ++row)
        font.DrawString(BackBuffer, kMenuX + 16, kMenuY + row * 16,
                        CampCommandName(m_vecCommands[static_cast<size_t>(row)]));
}

// The grid cursor comes last so that it stays on top when it stands on the first pick. Pass
// firstPick only after the first cell was pushed: before that, the previous cursor entry is the
// main menu's and the tag would land there.
void CampScene::DrawGridScreen(bool firstPick) {
    DrawBase();
    DrawStatusPanel(GetPartyUnitAtCursor(MenuCursor.Current()));
    DrawCommandTag();
    if (firstPick)
        if (const CursorEntry* pick = MenuCursor.Previous()) DrawCell(kFirstPickTag, *pick);
    DrawGridCursor();
}

void CampScene::DrawMemberScreen(const FriendUnit* unit) {
    DDClear(BackBuffer, 16);
    DrawMoney(BackBuffer, kMoneyX, kMoneyY);
    DrawStatusPanel(unit);
}

// Relies on m_nListRows from RunSkillList, so that has to run earlier in the same frame for the
// same unit.
void CampScene::DrawSkillScreen(const FriendUnit& unit, int32_t top, bool tagFirst) {
    DrawMemberScreen(&unit);
    unit.DrawSkillList(BackBuffer, kSkillListX, kSkillListY, top, m_nListRows);
    const int32_t row = MenuCursor.Current().m_nRow;
    DrawDescriptionAbove(unit.m_vecSkill, row, kSkillListY);
    if (tagFirst) DrawListTag();
    DrawListCursor();
}

void CampScene::DrawListCursor() { DrawCell(kListCursor, MenuCursor.Current()); }

void CampScene::DrawListTag() {
    if (const CursorEntry* first = MenuCursor.Previous()) DrawCell(kListTag, *first);
}

void CampScene::DrawGridCursor() { DrawCell(kGridCursor, MenuCursor.Current()); }

// The row is the one StateMainMenu stored when the command was chosen. The cursor stack can be
// several entries deep by now, so the position is rebuilt from it: row 3 gives y 192 + 48 = 240.
void CampScene::DrawCommandTag() {
    CursorEntry at;
    at.m_nX = kMenuX;
    at.m_nY = kMenuY + 16 * m_nMenuRow;
    DrawCell(kListTag, at);
}

void CampScene::DrawPriceWindow(int32_t x, int32_t y, int32_t price) {
    Fonts[0].PrintfInFrame(BackBuffer, x, y, 0, 0, "%d S", price);
}

// The window knows nothing of the cursor. The number of lines in the text has to match the rows
// the caller gives to MoveOnMenu.
void CampScene::DrawMenuWindow(int32_t y, const char* utf8Text) {
    Fonts[0].DrawStringInFrame(BackBuffer, kCentred, y, 0, 0, sjis::SJ(utf8Text), 16);
}
