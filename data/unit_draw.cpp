// A unit's face, status panel and skill list.
#include <algorithm>

#include "data/draw_sheets.h"
#include "data/globals.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"
#include "platform/sjis.h"

namespace {

// The height is ten text rows of 16 pixels; the two equipment lines take the last two.
constexpr int32_t kPanelWidth = 608;
constexpr int32_t kPanelHeight = 160;
constexpr int32_t kSkillListWidth = 208;
// A character sheet narrower than this holds its faces in one column.
constexpr int32_t kFaceColumnsFromWidth = 288;

// The empty-weapon and empty-armour icons of the accessory sheet.
constexpr int32_t kEmptyIconX[2] = {64, 80};
constexpr int32_t kEmptyIconY = 96;

// One equipment line. The slot is taken as worn when it names an item, as
// the stats do, even with a count of 0 that hand-made data may hold.
void DrawEquipmentLine(SurfaceData& dst, int32_t x, int32_t y, const ItemSlot& slot,
                       int32_t slotIndex) {
    if (slot.m_nItem != 0) {
        vecItem[slot.m_nItem].Draw(dst, x, y, ITEM_PRICE_NONE);
        return;
    }
    // The icon is 16 pixels wide, which is why the dashes start at x + 16.
    BlitCell(dst, x, y, SURFACE_ACCESSORY, kEmptyIconX[slotIndex], kEmptyIconY, 16, 16);
    Fonts[0].DrawString(dst, x + 16, y, "--------");
}

}  // namespace

void Unit::DrawFace(SurfaceData& dst, int32_t x, int32_t y) const {
    if (m_nClass == 0) return;
    // Held in 64 bits so that the multiplication by 48 cannot overflow, whatever number the class
    // holds.
    const int64_t g = vecClass[m_nClass].m_nGraphic;
    // A wide sheet has 15 faces to a column and columns 144 pixels apart: graphic 17 lies at (144,
    // 96), but at (0, 816) on a narrow sheet.
    if (Surfaces[SURFACE_CHARACTER].nWidth < kFaceColumnsFromWidth)
        BlitCell(dst, x, y, SURFACE_CHARACTER, 0, g * 48, 48, 48);
    else
        BlitCell(dst, x, y, SURFACE_CHARACTER, g / 15 * 144, g % 15 * 48, 48, 48);
}

void Unit::DrawStatus(SurfaceData& dst, int32_t x, int32_t y, bool bShowBase) const {
    if (m_nClass == 0) return;
    // Indexes the table directly, relying on the class number Validate has repaired.
    const ClassData& cls = vecClass[m_nClass];
    Font& font = Fonts[0];
    font.DrawFrame(dst, x, y, kPanelWidth, kPanelHeight);
    // Drawn after the frame, over its top edge; raised by 4, the face ends at y + 44, clear of the
    // name at y + 48.
    DrawFace(dst, x, y - 4);
    font.Printf(dst, x + 2, y + 48, sjis::SJ("%s\n%s\nLV %3d\nEX %3d\nいどうりょく %2d").c_str(),
                m_strName.c_str(), cls.m_strName.c_str(), m_nLevel, m_nExp, cls.m_nMove);
    // Level with the movement line, the fifth of the text that starts at y + 48.
    if (cls.m_bFlatMove) font.DrawString(dst, x + 146, y + 112, "F");
    font.Printf(dst, x + 200, y,
                sjis::SJ("HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d\nまもり  %3d\n"
                         "まりょく %3d\nていこう %3d\nわざ   %3d\nはんのう %3d\nはやさ  %3d\n")
                    .c_str(),
                m_Stat[STAT_HP].m_nValue, m_Stat[STAT_HP].m_nBase, m_Stat[STAT_SP].m_nValue,
                m_Stat[STAT_SP].m_nBase, m_Stat[STAT_ATTACK].m_nValue,
                m_Stat[STAT_DEFENCE].m_nValue, m_Stat[STAT_MAGIC].m_nValue,
                m_Stat[STAT_RESISTANCE].m_nValue, m_Stat[STAT_SKILL].m_nValue,
                m_Stat[STAT_REACTION].m_nValue, m_Stat[STAT_SPEED].m_nValue);
    // Starts two rows down, beside the attack line, because HP and SP already show their bases.
    if (bShowBase)
        font.Printf(dst, x + 360, y + 32, "(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n",
                    m_Stat[STAT_ATTACK].m_nBase, m_Stat[STAT_DEFENCE].m_nBase,
                    m_Stat[STAT_MAGIC].m_nBase, m_Stat[STAT_RESISTANCE].m_nBase,
                    m_Stat[STAT_SKILL].m_nBase, m_Stat[STAT_REACTION].m_nBase,
                    m_Stat[STAT_SPEED].m_nBase);
    if (!m_strComment.empty()) {
        // Counting bytes is enough, since no second byte of a Shift-JIS character equals a
        // newline. Two newlines make 3 lines and a window 48 pixels high.
        const auto lines = 1 + std::count(m_strComment.begin(), m_strComment.end(), '\n');
        // The comment is passed as an argument, so a percent sign in it is not read as a format.
        font.PrintfInFrame(dst, x - 2, y + 168, kPanelWidth + 2, static_cast<int32_t>(lines) * 16,
                           "%s", m_strComment.c_str());
    }
    DrawEquipmentLine(dst, x + 16, y + 128, m_Weapon, 0);
    DrawEquipmentLine(dst, x + 16, y + 144, m_Armour, 1);
}

void Unit::DrawSkillList(SurfaceData& dst, int32_t x, int32_t y, int32_t first,
                         int32_t rows) const {
    // One row more than asked for, to hold the SP title: 4 skill rows make 80 pixels.
    Fonts[0].DrawFrame(dst, x, y, kSkillListWidth, (rows + 1) * 16);
    DDFillRect(dst, x, y + 15, kSkillListWidth, 1, PAL_TITLE_LINE);
    // Leaves only after the frame and title line are drawn, which gives class 0 its empty window.
    if (m_nClass == 0) return;
    const StatBlock& sp = m_Stat[STAT_SP];
    Fonts[0].Printf(dst, x, y, "SP %d / %d", sp.m_nValue, sp.m_nBase);
    for (int32_t i = 0; i < rows; ++i) {
        // A list scrolled before its start shows empty rows, not an index
        // error.
        const int64_t index = int64_t{first} + i;
        if (index >= m_vecSkill.Size()) break;
        // With first at -2 the top two rows stay blank and the third shows slot 0.
        if (index < 0) continue;
        const int32_t skill = m_vecSkill[index].m_nSkill;
        // An empty slot leaves its row blank; the skills after it do not move up.
        if (skill == 0) continue;
        const SkillData& data = vecSkill[skill];
        // SP equal to the cost still pays: 5 SP and a cost of 5 use the first font, 4 SP the
        // second.
        Font& font = sp.m_nValue < data.m_nCost ? Fonts[1] : Fonts[0];
        data.Draw(dst, x + 16, y + 16 + 16 * i, font, true);
    }
}
