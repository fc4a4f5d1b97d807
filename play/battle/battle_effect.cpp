// The land's background, the action's effect with its colour cycling, the
// damage popups and the action's sound.
#include <algorithm>

#include "data/globals.h"
#include "data/settings.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_palette.h"
#include "engine/draw/surface_table.h"
#include "engine/util/game_math.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/sjis.h"
#include "play/battle/battle_anim.h"
#include "play/battle/battle_scene.h"
#include "play/play_input.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"

namespace {

using namespace battle_layout;

// The cycled colours: six blocks of eight palette entries.
constexpr int32_t kCycleFirst = 192;
constexpr int32_t kCycleBlocks = 6;
constexpr int32_t kCycleCount = kCycleBlocks * 8;
// A file name longer than the definition's 260 bytes is refused, never cut
// into another name.
constexpr size_t kMaxFileName = 259;

// True when colours can be changed through the display's own palette. CycleColours and
// PrepareEffectCell branch on it: an 8-bit display gets new palette entries, any other depth has
// the pixels of the work surface repainted.
bool EightBitDisplay() { return lpDDCon && g_nBpp == 8 && lpDDPalette; }

// Rotates every block of the working palette in place.
void RotateBlocks(int32_t step) {
    // The double modulo brings any step, negative ones too, into 0 to 7: 10 gives 2 and -3 gives
    // 5.
    const int32_t n = ((step % 8) + 8) % 8;
    for (int32_t b = 0; b < kCycleBlocks; ++b) {
        const int32_t first = kCycleFirst + 8 * b;
        // Source and destination are the same palette, so each call turns what the previous call
        // left, and PrepareEffectCell or StatePopups has to restore the palette before a new
        // animation.
        DDRotatePalette(DisplayPalette, first, first + 7, n, 0, DisplayPalette);
    }
}

// Pixels of the rectangle of work that show a colour of before take the
// working palette's colour of the same number.
void Recolour(SurfaceData& work, int32_t x, int32_t y, int32_t w, int32_t h,
              const Palette256& before) {
    // Both spans cover the same 48 entries, 192 to 239, so entry i of one matches entry i of the
    // other.
    DDChangeColor(work, x, y, w, h, std::span(DisplayPalette).subspan(kCycleFirst, kCycleCount),
                  std::span(before).subspan(kCycleFirst, kCycleCount), kCycleCount);
}

// Works in 64 bits because cell numbers come from data: cell 2000000000 times 48 would overflow 32
// bits, but here it ends as 1048576.
int32_t ToCoordinate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -(1 << 20), 1 << 20));
}

void PlaySoundFile(const std::string& file) {
    if (file.size() > kMaxFileName) {
        ReportLog("Battle : sound file name of %zu bytes refused", file.size());
        return;
    }
    if (PlayTraceOn()) PlayTrace("sefile " + file);
    DSPlayFromFile(BattleActionSound(), file, IniSet[IniSettings::SeVolume]);
}

}  // namespace

namespace {
SoundBufferGrope BattleActionSoundGroup GAME_GLOBAL_ORDER(ORDER_BATTLE_SOUND);

// The group as the program's start built it, its voices let go first (tests).
void ResetBattleActionSound() {
    ReleaseBattleActionSound();
    Rebuild(BattleActionSoundGroup);
}
// Initialising this constant is what registers the reset; its value is not read here.
const bool g_resetRegistered = RegisterGlobalReset(ORDER_BATTLE_SOUND, ResetBattleActionSound);
}  // namespace

SoundBufferGrope& BattleActionSound() { return BattleActionSoundGroup; }

void ReleaseBattleActionSound() {
    SoundBufferGrope& group = BattleActionSound();
    DSReleaseBufferGrope(group);
    // Without the sound layer the voices go with the group's list.
    group.m_lpBuffers.clear();
    // Both counters must follow the emptied list, otherwise they would refer to voices that are
    // gone.
    group.m_nCount = 0;
    group.m_nNext = 0;
}

// Tries the land's own picture, then the default one, and only when both fail shows an error and
// asks the program to close. It still returns normally then, so callers go on. Init calls it, and
// so does StateEffect when an action has changed the land.
void BattleScene::LoadBackground(int32_t land) {
    SurfaceData& sd = Surfaces.At(SURF_BACKGROUND);
    SurfaceDef& def = SurfaceDefs.At(SURF_BACKGROUND);
    auto load = [&](const std::string& file) {
        // The old picture is released before the name is checked, so a refused or failed file
        // leaves no background until the default loads.
        DDReleaseSurface(sd);
        if (file.size() > kMaxFileName) {
            ReportLog("Battle : background file name of %zu bytes refused", file.size());
            return false;
        }
        def.szFile = file;
        return DDCheckSurfaceError(
            DDCreateSurfaceFromFile(sd, file, def.bColorKey, g_nBpp, def.nMemType,
                                    static_cast<DTMEMORYTYPE>(def.nDTMemType)));
    };
    const std::string& name = vecLand[land].m_strBackground;
    if (!name.empty() && load(name)) return;
    if (load(sjis::SJ("bmp\\back\\デフォルト.bmp"))) return;
    ErrorBox(sjis::SJ("背景ビットマップの読み込みに失敗！").c_str());
    platform::PostCloseRequest();
}

// Picks the cell and colours from the weapon, item or skill record, has the cell copied to the
// work surface, then places the effect over the target's side. DrawEffect relies on all of this,
// so StartAction calls it before entering the effect state.
void BattleScene::SetupEffect(const BattleUnit& actor, int32_t kind, int32_t id) {
    SetAnimPattern(m_EffectAnim, 0);
    m_nEffectSheet = SURF_EFFECT;
    m_nEffectWidth = 128;
    m_nEffectHeight = 96;
    // An attack without a weapon keeps these values: the first cell, cycling in its own colours.
    int32_t cell = 0, palette = 1;
    if (kind == BATTLE_ATTACK) {
        if (actor.m_Weapon.m_nItem != 0) {
            const ItemData& weapon = vecItem[actor.m_Weapon.m_nItem];
            cell = weapon.m_nEffectCell;
            palette = weapon.m_nEffectColour;
        }
    } else if (kind == BATTLE_ITEM) {
        cell = vecItem[id].m_nEffectCell;
        palette = vecItem[id].m_nEffectColour;
    } else {
        cell = vecSkill[id].m_nEffectCell;
        palette = vecSkill[id].m_nEffectColour;
    }
    // A narrow sheet holds its cells in one column, a wide one in columns of
    // 20 cells, 128 pixels wide.
    const int64_t c = cell;
    // Cell 45 on a wide sheet lies at x 45 / 20 * 128 = 256 and y 45 % 20 * 48 = 240; on a narrow
    // one at x 0 and y 2160.
    if (Surfaces.At(SURF_EFFECT).nWidth < 256) {
        m_nEffectCellX = 0;
        m_nEffectCellY = ToCoordinate(c * 48);
    } else {
        m_nEffectCellX = ToCoordinate(c / 20 * 128);
        m_nEffectCellY = ToCoordinate(c % 20 * 48);
    }
    // Has to come after the cell's coordinates are set, because the copy reads them.
    PrepareEffectCell(Surfaces.At(SURF_WORK), palette);
    switch (m_Battle.GetTargetSide(actor, kind, id)) {
        case SIDE_ALLY_UNIT:
            // The effect is 128 pixels wide and the hit rectangle 64, so starting 32 to the left
            // centres it.
            m_nEffectX = m_Battle.m_Ally.m_rcHit.m_nLeft - 32;
            m_nEffectY = m_Battle.m_Ally.m_rcHit.m_nTop;
            break;
        case SIDE_ENEMY_UNIT:
            m_nEffectX = m_Battle.m_Enemy.m_rcHit.m_nLeft - 32;
            m_nEffectY = m_Battle.m_Enemy.m_rcHit.m_nTop;
            break;
        case SIDE_TIME:
            m_nEffectX = kTimelineX - 64 + 250;
            m_nEffectY = kTimelineY - 48;
            break;
        default:
            // Centred on x 320, with its lower edge on the land information.
            m_nEffectX = 320 - 64;
            m_nEffectY = kLandInfoY - 96;
            break;
    }
}

// Palette 0 stands still, 1 cycles the sheet's own colours, and 2 to 7 paint all six blocks with
// the colours of one block before cycling.
void BattleScene::PrepareEffectCell(SurfaceData& work, int32_t palette) {
    // Palette numbers from data outside the eight known ones do not cycle.
    if (palette < 0 || palette > 7) palette = 0;
    m_bCycling = palette != 0 ? 1 : 0;
    // Starting from the master palette drops the rotations of the previous effect.
    DisplayPalette = PaletteTable;
    if (palette >= 2) {
        // Palette 4, for example, takes the eight entries from 192 + 16 = 208 and copies them over
        // every block.
        const int32_t source = kCycleFirst + 8 * (palette - 2);
        for (int32_t b = 0; b < kCycleBlocks; ++b)
            std::copy_n(PaletteTable.begin() + source, 8,
                        DisplayPalette.begin() + kCycleFirst + 8 * b);
    }
    // The popups use this surface too, so it is emptied before the new cell goes in.
    if (lpDTCon) DDFillRect(work, 0, 0, work.nWidth, work.nHeight, 0);
    DDBlt(work, 0, 0, 128, 48, Surfaces.At(m_nEffectSheet), m_nEffectCellX, m_nEffectCellY, 0);
    if (EightBitDisplay()) {
        ShowWorkingColours(kCycleFirst, 255);
    } else if (palette >= 2) {
        // Palettes 0 and 1 leave every colour as it is.
        Recolour(work, 0, 0, work.nWidth, work.nHeight, PaletteTable);
    }
}

// Both ends are included and are not checked, so they must lie within the palette.
void BattleScene::ShowWorkingColours(int32_t first, int32_t last) {
    if (!EightBitDisplay()) return;
    for (int32_t i = first; i <= last; ++i)
        lpDDPalette->entries[static_cast<size_t>(i)] = DisplayPalette[static_cast<size_t>(i)];
}

// Advances the step, turns the palette and makes the change visible. At a frame scale of 1 the
// step runs from 0 to 7 and starts over.
void BattleScene::CycleColours(int32_t& step, SurfaceData& work, int32_t x, int32_t w, int32_t h) {
    if (++step >= 8 * SceneMgr.m_dFpsScale) step = 0;
    // The pixels still show the colours from before the rotation, so Recolour needs this copy to
    // recognise them.
    const Palette256 before = DisplayPalette;
    RotateBlocks(step);
    if (EightBitDisplay())
        ShowWorkingColours(kCycleFirst, kCycleFirst + kCycleCount - 1);
    else
        Recolour(work, x, 0, w, h, before);
}

// Returns 1 once the animation has ended and 0 while it runs; StateEffect applies the action's
// result on that 1.
int32_t BattleScene::DrawEffect() {
    BattleCycles& cycles = BattleCycleCounters();
    const double fps = SceneMgr.m_dFpsScale;
    const int32_t frame = StepAnimPattern(m_EffectAnim);
    if (IsAnimEndSignal(frame)) {
        // Leaves the timer at its threshold, so the next cycling effect changes colour on its
        // first frame instead of waiting.
        cycles.m_nEffectTimer = TruncToInt(3 * fps);
        return 1;
    }
    // The 128 by 48 cell holds two pictures side by side, and the animation's frame number selects
    // the left or right one.
    const int32_t half = std::clamp(frame, 0, 1);
    SurfaceData& work = Surfaces.At(SURF_WORK);
    if (m_bCycling) {
        ++cycles.m_nEffectTimer;
        if (cycles.m_nEffectTimer >= 3 * fps) {
            CycleColours(cycles.m_nEffectStep, work, half * 64, 64, 48);
            cycles.m_nEffectTimer = 0;
        }
    }
    // Draws the 64 by 48 picture at twice its size.
    DDStretchBlt(BackBuffer, m_nEffectX, m_nEffectY, m_nEffectWidth, m_nEffectHeight, work,
                 half * 64, 0, 64, 48, 1);
    return 0;
}

int32_t BattleScene::DrawPopups() {
    BattleCycles& cycles = BattleCycleCounters();
    const double fps = SceneMgr.m_dFpsScale;
    SurfaceData& work = Surfaces.At(SURF_WORK);
    if (++cycles.m_nPopupTimer >= 6 * fps) {
        CycleColours(cycles.m_nPopupStep, work, 0, 48, 32);
        cycles.m_nPopupTimer = 0;
    }
    // Both results are fetched before they are combined, so the end of one side's popup does not
    // skip drawing the other's. A nonzero result from either ends the phase.
    const int32_t allyEnded = m_Battle.m_Ally.DrawPopup(BackBuffer, work);
    const int32_t enemyEnded = m_Battle.m_Enemy.DrawPopup(BackBuffer, work);
    const int32_t ended = allyEnded | enemyEnded;
    if (ended && EightBitDisplay()) cycles.m_nPopupTimer = TruncToInt(6 * fps);
    return ended;
}

// Lets the previous action's voices go before loading new ones into the shared group.
void BattleScene::PlayActionSound() {
    ReleaseBattleActionSound();
    switch (m_Battle.m_nActionKind) {
        case BATTLE_ATTACK: {
            const ItemSlot& weapon = m_Battle.Actor().m_Weapon;
            // Without a weapon, or with one that names no sound, the standard attack sound is
            // played.
            if (weapon.m_nItem != 0 && !vecItem[weapon.m_nItem].m_strSound.empty())
                PlaySoundFile(vecItem[weapon.m_nItem].m_strSound);
            else
                PlaySe(SE_ATTACK);
            break;
        }
        case BATTLE_SKILL:
        case BATTLE_QUICK:
            PlaySoundFile(vecSkill[m_Battle.m_nSkill].m_strSound);
            break;
        case BATTLE_ITEM:
            PlaySoundFile(vecItem[m_Battle.m_nItem].m_strSound);
            break;
        default:
            break;
    }
}
