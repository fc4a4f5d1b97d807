// The eighteen event commands of a page, run one per frame on the event
// thread while the game thread waits. Sounds and music go through the event
// thread's requests; the game thread plays them.

#include <array>

#include "data/globals.h"
#include "data/variables.h"
#include "engine/input/globals.h"
#include "engine/sound/sound_effects.h"
#include "engine/util/cursor.h"
#include "engine/util/log.h"
#include "engine/util/thread.h"
#include "play/command_effects.h"
#include "play/menu_keys.h"
#include "play/scene_manager.h"
#include "play/shop.h"
#include "play/stage/event_command_rules.h"
#include "play/stage/event_message.h"
#include "play/stage/event_pages.h"
#include "play/stage/stage_scene.h"

namespace {

using menu_keys::Decided;

// For use from the event thread: it queues the request and leaves the playing to the game thread.
void PostToGameThread(int32_t type, int32_t a, std::string name = {}) {
    SceneMgr.Host().EventThread().PostRequest(type, a, 0, std::move(name));
}

}  // namespace

// Indexed directly by the command id, so the order here must match the ids; a handler in the wrong
// place would run for another command without any error.
const std::array<StageScene::CommandHandler, EVENT_CMD_COUNT> StageScene::kCommands = {
    &StageScene::CmdNone,       &StageScene::CmdMessage,    &StageScene::CmdWait,
    &StageScene::CmdMoveCursor, &StageScene::CmdEnemyGroup, &StageScene::CmdEventVariable,
    &StageScene::CmdVariable,   &StageScene::CmdMapChip,    &StageScene::CmdEventGraphic,
    &StageScene::CmdBgm,        &StageScene::CmdStatus,     &StageScene::CmdMoney,
    &StageScene::CmdItems,      &StageScene::CmdShop,       &StageScene::CmdHireList,
    &StageScene::CmdParty,      &StageScene::CmdStageClear, &StageScene::CmdGameOver,
};

// A handler returns 1 when its command is finished and 0 to be called again next frame. Handlers
// that return 0 draw the picture for that frame themselves.
int StageScene::RunEventCommand() {
    // A command id only damaged data holds does nothing.
    if (!m_lpAct || !FindEventCmd(m_lpAct->m_nCmd)) return 1;
    return (this->*kCommands[static_cast<size_t>(m_lpAct->m_nCmd)])();
}

int32_t StageScene::CmdParam(int32_t i) const { return ActParam(*m_lpAct, i); }

int StageScene::CmdNone() { return 1; }

int StageScene::CmdMessage() {
    // Tested before drawing, so the frame that closes the message draws nothing more.
    if (Decided()) {
        PostToGameThread(kRequestSound, SE_MESSAGE);
        return 1;
    }
    DrawMap();
    DrawUnits();
    DrawEventMessage(m_lpAct->m_vecStrParam.empty() ? std::string_view()
                                                    : m_lpAct->m_vecStrParam[0].m_str);
    return 0;
}

int StageScene::CmdWait() {
    // m_bCmdStarted tells the first call from the later ones and must be 0 when a command begins;
    // otherwise the counter and length of an earlier wait would be used.
    if (!m_bCmdStarted) {
        m_nWaitCounter = 0;
        m_nWaitLength = CmdParam(0);
        m_bCmdStarted = 1;
    }
    // Tested before counting: length 60 at a scale of 0.5 draws at counters 0 to 29 and ends at
    // 30. A length of 0 ends on the first call without drawing.
    if (WaitIsOver(m_nWaitLength, m_nWaitCounter, SceneMgr.m_dFpsScale)) return 1;
    ++m_nWaitCounter;
    DrawMap();
    DrawUnits();
    return 0;
}

int StageScene::CmdMoveCursor() {
    const Unit* leader = IsUnitPresent(m_lpLeader) ? m_lpLeader : nullptr;
    // An empty result leaves the cursor alone, and the command still counts as finished.
    if (std::optional<GridPoint> cell = CursorMoveTarget(*m_lpAct, *m_lpEvent, leader, Stage)) {
        SetCursor(cell->x, cell->y);
    }
    return 1;
}

int StageScene::CmdEnemyGroup() {
    const int32_t group = CmdParam(0);
    const int32_t on = CmdParam(1);
    // The group comes from the event data and indexes m_vecGroupOn below, so it is checked first.
    if (group < 0 || group >= StageScene::kGroupSwitches) {
        TraceLogF("event command : enemy group %d does not exist", group);
        return 1;
    }
    // Group 0 is the enemies that are always there.
    if (group == 0) return 1;
    const int32_t old = m_vecGroupOn[group];
    m_vecGroupOn[group] = on;
    // Setting a switch to the value it already has must not place or remove the enemies again.
    if (old == on) return 1;
    for (Unit* e : m_vecEnemies) {
        // Fallen enemies are skipped, so switching a group on does not bring them back.
        if (e->m_bFallen || e->m_nGroup == 0 || e->m_nGroup != group) continue;
        if (e->m_nX < 0 || e->m_nY < 0 || e->m_nX >= Stage.m_nWidth || e->m_nY >= Stage.m_nHeight)
            continue;
        if (on != 0) {
            // Marked as on the map before PlaceUnit and taken back if that fails, so the flag and
            // the map agree afterwards.
            e->m_bOnMap = 1;
            // A full map leaves no cell: the enemy stays off rather than present but nowhere.
            if (!PlaceUnit(*e, e->m_nX, e->m_nY)) e->m_bOnMap = 0;
        } else {
            e->m_bOnMap = 0;
            RemoveUnitFromMap(*e);
        }
    }
    return 1;
}

int StageScene::CmdEventVariable() {
    // Changes the value kept in the event itself, held within VARIABLE_MIN..VARIABLE_MAX.
    // Parameter 1 is passed ahead of parameter 0.
    ApplyOperation(m_lpEvent->m_nValue, CmdParam(1), CmdParam(0), VARIABLE_MIN, VARIABLE_MAX);
    return 1;
}

int StageScene::CmdVariable() { return ApplyCmdVariable(*m_lpAct); }

int StageScene::CmdMapChip() {
    ChangeMapChips(Stage, *m_lpAct, *m_lpEvent);
    return 1;
}

int StageScene::CmdEventGraphic() {
    // Written into the current page, so the event's other pages keep their own graphic.
    m_lpPage->m_nGraphic = CmdParam(0);
    return 1;
}

int StageScene::CmdBgm() {
    ApplyCmdBgm(*m_lpAct);
    // The name is read after ApplyCmdBgm, so the request carries what the command left in entry 0.
    // It travels with the request, and the game thread need not read Play for it.
    if (CmdParam(0) == 0) PostToGameThread(kRequestStageMusic, 0, Play.m_strBgm[0]);
    return 1;
}

int StageScene::CmdStatus() {
    TargetList targets;
    if (CmdParam(0) != 0) {
        // A nonzero parameter 0 reuses the targets held for the page; otherwise parameters 1 to 3
        // choose them afresh. Parameters 4 to 6 give the stat, the value and whether it is a
        // percentage.
        targets = m_vecPageTargets;
    } else {
        CollectTargets(EventScope(), &targets, m_lpUnit, *m_lpEvent, CmdParam(1), CmdParam(2),
                       CmdParam(3));
    }
    for (Unit* target : targets)
        ChangeTargetStat(*target, CmdParam(4), CmdParam(5), CmdParam(6) != 0);
    return 1;
}

int StageScene::CmdMoney() { return ApplyCmdMoney(*m_lpAct); }
int StageScene::CmdItems() { return ApplyCmdItem(*m_lpAct); }

int StageScene::CmdShop() {
    // Done once per command: repeating it each frame would push more cursor entries and send the
    // shop back to its menu.
    if (!m_bCmdStarted) {
        MenuCursor.Push(false);
        const ItemSlotList goods = ShopGoods(*m_lpAct, vecItem.Size());
        m_Shop.SetSite(StageShopSite());
        m_Shop.SetGoods(goods);
        // A nonzero parameter 0 also records the goods in Play's shop list, sorted once after the
        // last one is added.
        if (CmdParam(0) != 0) {
            for (const ItemSlot& g : goods) Play.AddShopItem(g.m_nItem);
            Play.SortShopItems();
        }
        m_bCmdStarted = 1;
    }
    if (!m_Shop.Run()) return 0;
    // Takes off the entry pushed at the start. The shop has already popped its own, so the cursor
    // is back as the command found it.
    MenuCursor.Pop(1);
    return 1;
}

int StageScene::CmdHireList() { return ApplyCmdHireList(*m_lpAct); }
int StageScene::CmdParty() { return ApplyCmdParty(*m_lpAct); }

int StageScene::CmdStageClear() {
    // Only records the result; the command then finishes like any other, and nothing here stops
    // the page.
    m_nResult = 1;
    return 1;
}

int StageScene::CmdGameOver() {
    m_nResult = 2;
    return 1;
}
