// The battle's picture: background, status windows, sprites, the time line,
// the land, menus, cursors, the preview and the messages.
#include <algorithm>

#include "data/globals.h"
#include "data/item_slots.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_frame.h"
#include "engine/draw/font.h"
#include "engine/input/globals.h"
#include "engine/util/game_math.h"
#include "platform/sjis.h"
#include "play/battle/battle_scene.h"
#include "play/scene_manager.h"

namespace {

using namespace battle_layout;

constexpr uint32_t kMenuBorderColour = 189;

// The command names by command id, CP932.
const std::string& BattleCommandNames(int32_t command) {
    static const std::string names[4] = {sjis::SJ("こうげき"), sjis::SJ("スキル"),
                                         sjis::SJ("クイック"), sjis::SJ("もちもの")};
    // An id outside the table shows the nearest name instead of reading past the end.
    return names[std::clamp(command, 0, 3)];
}

// A source cell from data that lies off its sheet draws nothing.
void StretchCell(SurfaceData& dst, int32_t x, int32_t y, SurfaceData& sheet, int64_t sx,
                 int64_t sy) {
    // Only the cell's top left corner is tested. The coordinates are 64-bit so that large values
    // from data reach this test without wrapping. The cell is drawn at twice its size.
    if (sx < 0 || sy < 0 || sx >= sheet.nWidth || sy >= sheet.nHeight) return;
    DDStretchBlt(dst, x, y, 96, 96, sheet, static_cast<int32_t>(sx), static_cast<int32_t>(sy), 48,
                 48, 1);
}

// Offsets of a popup's digits from its left edge, units first.
constexpr int32_t kDigitX[3][3] = {{24, 0, 0}, {32, 16, 0}, {40, 24, 8}};

}  // namespace

namespace {
// Program-wide: the blink and the cycling go on from one battle to the next.
constinit BattleCycles g_BattleCycles;
}  // namespace

BattleCycles& BattleCycleCounters() { return g_BattleCycles; }

// --- combatants ----------------------------------------------------------------

void BattleUnit::DrawStatus(SurfaceData& dst, int32_t x, int32_t y) const {
    // Class 0 means that nobody stands here; DrawSprite skips such a unit too.
    if (m_nClass == 0) return;
    Font& font = Fonts[0];
    font.DrawFrame(dst, x, y, 318, 176);
    const int32_t level = m_lpUnit ? m_lpUnit->m_nLevel : 0;
    font.Printf(dst, x + 34, y, "%s  LV%2d", m_strName.c_str(), level);
    int32_t unitValue[STAT_COUNT] = {};
    // The unit's own values go in brackets beside the battle values, so changes made in battle
    // stand out. Without a unit they show as 0.
    for (int32_t i = 0; i < STAT_COUNT; ++i)
        unitValue[i] = m_lpUnit ? m_lpUnit->m_Stat[i].m_nValue : 0;
    static const std::string format = sjis::SJ(
        "HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d  (%3d)\nまもり  %3d  (%3d)\nまりょく %3d  "
        "(%3d)\n"
        "ていこう %3d  (%3d)\nわざ   %3d  (%3d)\nはんのう %3d  (%3d)\nはやさ  %3d  (%3d)\n");
    // The arguments must follow the format's order: HP and SP are paired with their base, the
    // other stats with the unit's own value.
    font.Printf(dst, x + 34, y + 16, format.c_str(), Current(STAT_HP), Base(STAT_HP),
                Current(STAT_SP), Base(STAT_SP), Current(STAT_ATTACK), unitValue[STAT_ATTACK],
                Current(STAT_DEFENCE), unitValue[STAT_DEFENCE], Current(STAT_MAGIC),
                unitValue[STAT_MAGIC], Current(STAT_RESISTANCE), unitValue[STAT_RESISTANCE],
                Current(STAT_SKILL), unitValue[STAT_SKILL], Current(STAT_REACTION),
                unitValue[STAT_REACTION], Current(STAT_SPEED), unitValue[STAT_SPEED]);
}

// Drawing also steps the animation, so this should run once per frame. A unit whose death has been
// shown is neither drawn nor stepped.
void BattleUnit::DrawSprite(SurfaceData& dst, int32_t x, int32_t y) {
    if (m_nClass == 0 || m_nDead == DEATH_SHOWN) return;
    const int32_t frame = std::max(StepAnimPattern(m_Anim), 0);
    // On a wide sheet, graphic 17 at frame 2 is in the second column and third row: x is 96 + 144
    // = 240 and y is 2 * 48 = 96.
    const int64_t g = vecClass[m_nClass].m_nGraphic;
    SurfaceData& sheet = Surfaces.At(m_nSide == 0 ? SURF_ALLY_SHEET : SURF_ENEMY_SHEET);
    // A wide sheet holds its characters in columns of 15, 144 pixels wide.
    if (sheet.nWidth < 288)
        StretchCell(dst, x, y, sheet, int64_t{frame} * 48, g * 48);
    else
        StretchCell(dst, x, y, sheet, int64_t{frame} * 48 + (g / 15) * 144, (g % 15) * 48);
}

// Draws a heading with the SP and then a window of rows onto the list, beginning at index first.
void BattleUnit::DrawSkillList(SurfaceData& dst, int32_t x, int32_t y, int32_t first, int32_t rows,
                               bool quickOnly) const {
    Fonts[0].DrawFrame(dst, x, y, 208, (rows + 1) * 16);
    DDFillRect(dst, x, y + 15, 208, 1, kMenuBorderColour);
    if (m_nClass == 0) return;
    Fonts[0].Printf(dst, x, y, "SP %d / %d", Current(STAT_SP), Base(STAT_SP));
    for (int32_t i = 0; i < rows; ++i) {
        const int64_t index = int64_t{first} + i;
        if (index >= m_vecSkill.Size()) break;
        // A negative index or an empty slot leaves its row blank, so the rows below keep their
        // places and still match a cursor position.
        if (index < 0) continue;
        const int32_t skill = m_vecSkill[index].m_nSkill;
        if (skill == 0) continue;
        const SkillData& data = vecSkill[skill];
        // The same tests as in CanUseSkill, so a grey skill is one that it would refuse.
        const bool grey = (quickOnly && !data.m_bQuick) || Current(STAT_SP) < data.m_nCost;
        data.Draw(dst, x + 16, y + 16 + 16 * i, grey ? Fonts[1] : Fonts[0], true);
    }
}

// Passes on DamagePopup::Draw's result, which is 1 on the frame the popup ends.
int32_t BattleUnit::DrawPopup(SurfaceData& dst, SurfaceData& work) {
    return m_Popup.Draw(dst, work, m_rcHit.m_nLeft, m_rcHit.m_nBottom - 32);
}

// Splits the value into digits and composes them on the work surface, which Draw then copies from,
// so this must run first. Returns 0 when no popup is waiting.
int32_t DamagePopup::Start(SurfaceData& work, SurfaceData& numbers) {
    if (!m_bActive) return 0;
    // Only the last three digits of a larger value show.
    const int64_t v = std::abs(static_cast<int64_t>(m_nValue));
    m_anDigit[0] = static_cast<int32_t>(v % 10);
    m_anDigit[1] = static_cast<int32_t>(v / 10 % 10);
    m_anDigit[2] = static_cast<int32_t>(v / 100 % 10);
    m_nDigits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
    // Each digit further right starts 10 higher and lands later. For three digits the units start
    // at -60, the tens at -50 and the hundreds at -40; a miss falls in one piece from -40.
    for (int32_t i = 0; i < 3; ++i)
        m_anOffset[i] = m_nKind == POPUP_MISS ? -40 : -40 - 10 * (m_nDigits - 1 - i);
    m_nFrame = 0;
    // Clears what an earlier popup left, since fewer digits would not cover it.
    DDFillRect(work, 0, 0, 48, 32, 0);
    if (m_nKind == POPUP_MISS) {
        DDBlt(work, 0, 0, 48, 32, numbers, 0, 0, 0);
    } else {
        for (int32_t i = 0; i < m_nDigits; ++i)
            DDBlt(work, i * 16, 0, 16, 32, numbers, m_anDigit[i] * 16,
                  std::clamp(m_nKind, 0, 3) * 32, 0);
    }
    return 1;
}

// Moves and draws the popup by one frame. Calling it twice in a frame would double the speed and
// halve the time on screen.
int32_t DamagePopup::Draw(SurfaceData& dst, SurfaceData& work, int32_t x, int32_t y) {
    if (!m_bActive) return 0;
    // The digits drop into place.
    for (int32_t& offset : m_anOffset)
        offset = std::min(TruncToInt(offset + 2.0 * SceneMgr.m_dStepScale), 0);
    if (m_nKind == POPUP_MISS) {
        for (int32_t j = 0; j < 3; ++j)
            DDBlt(dst, x + 8 + 16 * j, y + m_anOffset[j], 16, 32, work, 16 * j, 0, 1);
    } else {
        const int32_t n = std::clamp(m_nDigits, 1, 3);
        for (int32_t i = 0; i < n; ++i) {
            // A digit more than 32 above its place stays hidden. At step scale 1, units starting
            // at -60 first appear on the 14th call.
            if (m_anOffset[i] < -32) continue;
            DDBlt(dst, x + kDigitX[n - 1][i], y + m_anOffset[i], 16, 32, work, 16 * i, 0, 1);
        }
    }
    ++m_nFrame;
    // The popup lasts 60 calls at scale 1 and 120 at scale 2, so its time on screen does not
    // depend on the frame rate.
    if (m_nFrame >= 60 * SceneMgr.m_dFpsScale) {
        m_bActive = 0;
        return 1;
    }
    return 0;
}

// --- the scene -------------------------------------------------------------------

void BattleScene::Draw() {
    // Later calls draw over earlier ones, so the background has to come first.
    DDBlt(BackBuffer, 0, 0, 640, 320, Surfaces.At(SURF_BACKGROUND), 0, 0, 0);
    m_Battle.m_Ally.DrawStatus(BackBuffer, 1, 319);
    m_Battle.m_Enemy.DrawStatus(BackBuffer, 321, 319);
    m_Battle.m_Ally.DrawSprite(BackBuffer, kAllyX, kAllyY);
    m_Battle.m_Enemy.DrawSprite(BackBuffer, kEnemyX, kEnemyY);
    DrawTimeline(kTimelineX, kTimelineY);
    DrawLandInfo();
}

void BattleScene::DrawTimeline(int32_t x, int32_t y) {
    SurfaceData& sheet = Surfaces.At(SURF_TIMELINE);
    DDBlt(BackBuffer, x, y, 500, 32, sheet, 0, 0, 0);
    BattleCycles& cycles = BattleCycleCounters();
    // At scale 1, counts 1 to 20 use the first clock cell and 21 to 40 the second. The counter is
    // reset only after the cell is chosen.
    ++cycles.m_nBlink;
    const int32_t clockCell = cycles.m_nBlink <= 20 * SceneMgr.m_dFpsScale ? 512 : 516;
    if (cycles.m_nBlink >= 40 * SceneMgr.m_dFpsScale) cycles.m_nBlink = 0;
    const int32_t length = m_Battle.m_nLength;
    // Without a length there is no scale for the pins. The empty bar is already drawn and the
    // blink has moved on.
    if (length <= 0) return;
    // Maps ticks to the bar's 500 pixels: with length 1000, tick 250 lies 125 pixels from the
    // left.
    const double s = 500.0 / length;
    auto pin = [&](int32_t tick, int32_t cell) {
        DDBlt(BackBuffer, x + TruncToInt(tick * s), y, 4, 32, sheet, cell, 0, 0);
    };
    for (const TimelineSlot& slot : m_Battle.m_Ally.m_vecSlot)
        pin(slot.m_nTick, slot.m_bUsed ? 536 : 528);
    for (const TimelineSlot& slot : m_Battle.m_Enemy.m_vecSlot)
        pin(slot.m_nTick, slot.m_bUsed ? 552 : 544);
    // The clock comes last so that it stays visible over slots at the same tick.
    pin(m_Battle.m_nClock, clockCell);
}

void BattleScene::DrawLandInfo() {
    vecLand[m_Battle.m_nLand].DrawInfo(BackBuffer, kLandInfoX, kLandInfoY, false);
}

void BattleScene::DrawCommandMenu() {
    // The rows hold command ids from m_anCommand, so a row number must be looked up there and is
    // not itself a command.
    DDDrawFrame(BackBuffer, kCommandX, kCommandY, 80, m_nCommandCount * 16,
                Surfaces.At(SURF_WINDOW), 1, kMenuBorderColour);
    for (int32_t row = 0; row < m_nCommandCount; ++row)
        Fonts[0].DrawString(BackBuffer, kCommandX + 16, kCommandY + row * 16,
                            BattleCommandNames(m_anCommand[row]));
}

void BattleScene::DrawMenuCursor() {
    const CursorEntry& c = MenuCursor.Current();
    DDBlt(BackBuffer, c.m_nX, c.m_nY, 16, 16, Surfaces.At(SURF_ACCESSORY), 64, 0, 1);
}

void BattleScene::DrawTargetCursor() {
    const CursorEntry& c = MenuCursor.Current();
    DDBlt(BackBuffer, c.m_nX, c.m_nY, 32, 32, Surfaces.At(SURF_ACCESSORY), 0, 96, 1);
}

// Places the cursor by GetTargetSide, the same rule that the skill previews and effects use, so it
// points at what the action will affect.
void BattleScene::SetTargetCursor(CursorEntry& cursor, const BattleUnit& actor, int32_t kind,
                                  int32_t id) {
    cursor.m_nCol = 0;
    cursor.m_nRow = 0;
    switch (m_Battle.GetTargetSide(actor, kind, id)) {
        case SIDE_ALLY_UNIT:
            cursor.m_nX = m_Battle.m_Ally.m_rcHit.m_nLeft + 16;
            cursor.m_nY = m_Battle.m_Ally.m_rcHit.m_nTop;
            break;
        case SIDE_ENEMY_UNIT:
            cursor.m_nX = m_Battle.m_Enemy.m_rcHit.m_nLeft + 16;
            cursor.m_nY = m_Battle.m_Enemy.m_rcHit.m_nTop;
            break;
        case SIDE_TIME:
            // Centres the 32-pixel cursor on the 500-pixel bar: (500 - 32) / 2 is 234.
            cursor.m_nX = kTimelineX + 234;
            cursor.m_nY = kTimelineY - 32;
            break;
        default:
            // Centred in the same way on the 640-pixel screen: (640 - 32) / 2 is 304.
            cursor.m_nX = 304;
            cursor.m_nY = kLandInfoY - 32;
            break;
    }
}

// Shows m_Result as it stands and calculates nothing, so CalcPreview must have run for the current
// action.
void BattleScene::DrawPreview() {
    Font& font = Fonts[0];
    const ActionResult& r = m_Battle.m_Result;
    font.DrawFrame(BackBuffer, kPreviewX, kPreviewY, 272, 48);
    const std::string* name = &BattleCommandNames(BATTLE_ATTACK);
    if (m_Battle.m_nActionKind == BATTLE_SKILL || m_Battle.m_nActionKind == BATTLE_QUICK)
        name = &vecSkill[m_Battle.m_nSkill].m_strName;
    else if (m_Battle.m_nActionKind == BATTLE_ITEM)
        name = &vecItem[m_Battle.m_nItem].m_strName;
    font.DrawString(BackBuffer, kPreviewX, kPreviewY, *name);
    font.Printf(BackBuffer, kPreviewX, kPreviewY + 16, "HIT %d%%", r.m_nHit);
    // Time and land skills have no amount to show.
    if (!m_Battle.PreviewHasAmount()) return;
    const int32_t hp = r.m_lpTarget->Current(STAT_HP);
    // The sign picks the wording: 12 at 40 HP reads HP -12 (40-12), and -30 reads HP +30 (40+30).
    // The sum is not worked out or capped at the base HP.
    if (r.m_nAmount >= 0)
        font.Printf(BackBuffer, kPreviewX, kPreviewY + 32, "HP -%d (%d-%d)", r.m_nAmount, hp,
                    r.m_nAmount);
    else
        font.Printf(BackBuffer, kPreviewX, kPreviewY + 32, "HP +%d (%d+%d)", -r.m_nAmount, hp,
                    -r.m_nAmount);
}

// Every kind other than an item is looked up as a skill, so m_nSkill must then be a valid index.
void BattleScene::DrawActionName() {
    if (m_Battle.m_nActionKind == BATTLE_ITEM)
        vecItem[m_Battle.m_nItem].DrawInWindow(BackBuffer, kActionNameX, kActionNameY);
    else
        vecSkill[m_Battle.m_nSkill].DrawInWindow(BackBuffer, kActionNameX, kActionNameY);
}

void BattleScene::DrawMessage(const CheckedVector<std::string>& list, int32_t index) {
    // An index outside the list draws nothing, so a caller may step past the last message.
    if (!list.InRange(index)) return;
    Fonts[0].DrawStringInFrame(BackBuffer, kMessageX, kMessageY, 0, 0, list[index], 0);
}

// Unlike DrawMessage, this passes a fixed frame size of 350 by 112, whatever the text.
void BattleScene::DrawResultMessage(const CheckedVector<std::string>& list, int32_t index) {
    if (!list.InRange(index)) return;
    Fonts[0].DrawStringInFrame(BackBuffer, kResultX, kResultY, 350, 112, list[index], 0);
}
