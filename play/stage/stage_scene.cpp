#include "play/stage/stage_scene.h"

#include "data/globals.h"
#include "data/stage_enemies.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_fade.h"
#include "engine/draw/surface_table.h"
#include "engine/input/globals.h"
#include "engine/sound/bgm_manager.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_layout.h"

const StateTable<StageScene, StageScene::kStateCount> StageScene::kStates({
    &StageScene::Enter,
    &StageScene::StatePrepMenu,
    &StageScene::StateDeploy,
    &StageScene::StateSwap,
    &StageScene::StateRemove,
    &StageScene::StateViewMap,
    &StageScene::StateConditions,
    &StageScene::StateStart,
    &StageScene::StateGoBack,
    &StageScene::StatePlayerPhase,
    &StageScene::StateMove,
    &StageScene::StateSpecialCommand,
    &StageScene::StateFight,
    &StageScene::StateActionEnd,
    &StageScene::StateSkill,
    &StageScene::StateItem,
    &StageScene::StateMapMenu,
    &StageScene::StateSearch,
    &StageScene::StateConditions,
    &StageScene::StatePartyItems,
    &StageScene::StateTurnEnd,
    &StageScene::StateBattleStart,
    &StageScene::StateEnemyPhase,
    &StageScene::StateEnemyAction,
    // The event thread's body and two empty entries: never reached as states.
    &StageScene::StateNothing,
    &StageScene::StateNothing,
    &StageScene::StateNothing,
    &StageScene::StateStageClear,
    &StageScene::StateGameOver,
    &StageScene::Leave,
});

namespace {

// The enabled entries of a menu's flag list, in list order, at most n of
// them; entry 0 alone when none is enabled.
template <size_t N>
int32_t EnabledEntries(const CheckedVector<MenuFlag>& flags, std::array<int32_t, N>& ids) {
    int32_t count = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(N) && i < flags.Size(); ++i) {
        if (flags[i].m_bEnabled) ids[static_cast<size_t>(count++)] = i;
    }
    if (count == 0) {
        ids[0] = 0;
        count = 1;
    }
    return count;
}

}  // namespace

StageScene::StageScene() {
    m_nStep = 0;
    m_nTurn = 1;
    m_bPlayerPhase = 1;
    m_nViewX = m_nViewY = 0;
    m_vecGroupOn.assign(kGroupSwitches, 0);
    m_vecGroupOn[0] = 1;
    m_nResult = 0;
    // A location without a clear flag (flag 0) always counts as a replay.
    m_bReplay = Play.m_nClearFlag != 0 ? Play.m_vecFlag[Play.m_nClearFlag] : 1;
    m_bActAgain = 0;
    m_nState = -1;
}

StageScene::~StageScene() {
    for (int32_t n : kStageSurfaces) DDReleaseSurface(Surfaces.At(n));
}

void StageScene::Init() {
    // 1. The stage's own music replaces the progress's stage music name.
    std::string music = SysData.m_strBgm[0];
    if (!Stage.m_strBgm.empty()) {
        Play.m_strBgm[BGMNAME_STAGE] = Stage.m_strBgm;
        music = Stage.m_strBgm;
    }
    PlayMusic(BGMCH_FIELD, BGM_STAGE, music, 100);
    // 2. The pictures.
    if (!DDLoadSurfaces(Surfaces, {kStageSurfaces.begin(), kStageSurfaces.end()})) {
        OutOfMemoryExit();
        platform::PostCloseRequest();
    }
    // 3. The menus.
    m_nPrepCount = EnabledEntries(SysData.m_vecPrepMenu, m_anPrepIds);
    m_nUnitMenuCount = EnabledEntries(SysData.m_vecUnitMenu, m_anUnitMenuIds);
    m_nMapMenuCount = EnabledEntries(SysData.m_vecMapMenu, m_anMapMenuIds);
    // 4. The grids reach every cell of the map; so does the cell list.
    const size_t cells = GridCells(Stage.m_nWidth, Stage.m_nHeight, Stage.m_nShift);
    if (Stage.m_vecCell.size() < cells) Stage.m_vecCell.resize(cells, 0);
    m_vecOccupancy.assign(cells, nullptr);
    m_vecMoveGrid.assign(cells, 0);
    m_vecAttackGrid.assign(cells, 0);
    m_vecReachGrid.assign(cells, 0);
    m_vecFreeGrid.assign(cells, 0);
    m_AiGrids.path.assign(cells, 0);
    m_AiGrids.approach.assign(cells, 0);
    m_AiGrids.seen.assign(cells, 0);
    // 5. The party starts off the map.
    for (int32_t i = 0; i < PARTY_SLOTS && i < vecParty.Size(); ++i) {
        FriendUnit& unit = vecParty[i];
        unit.ClearMapFlags();
        unit.m_nHeldEvent = NO_HELD_EVENT;
        if (unit.m_nClass != 0 && unit.m_bLeader) m_lpLeader = &unit;
    }
    // 6. The enemies on their cells; one whose cell is taken already goes to
    // the nearest free cell, so no enemy acts without standing on the map.
    LoadStageEnemies(m_vecEnemyUnits, Stage);
    m_vecEnemies.clear();
    for (EnemyUnit& e : m_vecEnemyUnits) m_vecEnemies.push_back(&e);
    m_vecPlacementEnemy.assign(Stage.m_vecPlacement.size(), -1);
    // The enemies keep placement order and skip only placements naming no
    // record of the table, so each belongs to the next placement naming its
    // record.
    size_t placement = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(m_vecEnemyUnits.size()); ++i) {
        while (placement < Stage.m_vecPlacement.size() &&
               Stage.m_vecPlacement[static_cast<long long>(placement)].m_nEnemy != m_vecEnemyUnits[i].m_nIndex)
            ++placement;
        if (placement < Stage.m_vecPlacement.size()) m_vecPlacementEnemy[placement++] = i;
    }
    for (Unit* e : m_vecEnemies) {
        const bool inside = e->m_nX >= 0 && e->m_nY >= 0 && e->m_nX < Stage.m_nWidth && e->m_nY < Stage.m_nHeight;
        e->m_bOnMap = inside && IsGroupOn(*e) ? 1 : 0;
        if (e->m_bOnMap && !PlaceUnit(*e, e->m_nX, e->m_nY)) e->m_bOnMap = 0;
    }
    // 7. The deployment group (none for a stage without groups).
    Stage.m_nDeployGroupLink = Stage.m_vecPosGroup.InRange(Stage.m_nDeployGroup) ? Stage.m_nDeployGroup : -1;
    // 8. The view starts on the group's representative point; the cursor
    // entry then starts afresh for the preparation menu.
    const PosGroup* deploy = DeployGroup();
    SetCursor(deploy ? deploy->m_nX : 0, deploy ? deploy->m_nY : 0);
    MenuCursor.Clear();
}

int StageScene::Enter() {
    DrawMap();
    DrawUnits();
    if (!DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) return 0;
    // Only a fight fills the battle pair; without one the stage is starting.
    const bool fromFight = SceneMgr.m_nPrevScene != SCENE_WORLDMAP && m_lpBattleAlly && m_lpBattleEnemy;
    if (!fromFight) {
        if (RunEvents(nullptr, TRIGGER_STAGE_START)) return 0;
        MenuCursor.Clear();
        m_nState = 1;
        m_nStep = 0;
        return 0;
    }
    SendMusic(BGMCH_FIELD, BGM_STAGE);
    MenuCursor.Clear();
    if (RunEvents(m_lpUnit, TRIGGER_BATTLE_END)) return 0;
    if (RunEvents(m_lpUnit, TRIGGER_HOLDER_BATTLE_END)) return 0;
    const bool enemyFell = m_lpBattleEnemy->m_bFallen != 0;
    const bool allyFell = m_lpBattleAlly->m_bFallen != 0;
    if (!enemyFell) {
        if (allyFell) {
            if (m_lpBattleAlly->m_bLeader && RunEvents(m_lpUnit, TRIGGER_LEADER_LOST)) return 0;
            if (RunEvents(m_lpUnit, TRIGGER_BATTLE_LOST)) return 0;
            if (RunEvents(m_lpUnit, TRIGGER_HOLDER_BATTLE_LOST)) return 0;
        }
    } else {
        if (RunEvents(m_lpUnit, TRIGGER_BATTLE_WON)) return 0;
        if (RunEvents(m_lpUnit, TRIGGER_HOLDER_BATTLE_WON)) return 0;
    }
    if (m_bPlayerPhase) {
        if (IsUnitPresent(m_lpBattleAlly)) SetCursor(m_lpBattleAlly->m_nX, m_lpBattleAlly->m_nY);
        if (SysData.m_bActAgainOnWin && enemyFell) m_bActAgain = 1;
        m_nState = 13;
    } else {
        if (RunActionEndEvents(m_lpBattleEnemy)) return 0;
        MenuCursor.Reset();
        m_nState = 22;
    }
    m_nStep = 0;
    return 0;
}

int StageScene::Leave() {
    if (!DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, SceneMgr.m_nFadeStep, PaletteTable, false)) return 0;
    DDClear(BackBuffer, 16);
    if (SceneMgr.m_nNextScene == SCENE_WORLDMAP) {
        m_nState = -1;
    } else {
        // The stage stays alive under the fight and resumes in Enter.
        SceneMgr.m_bKeepScenes = 1;
        m_nState = 0;
    }
    SceneMgr.m_nPrevScene = SCENE_STAGE;
    SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    return 0;
}

int StageScene::RunState(int32_t) {
    ApplyPendingClear();
    return kStates.Call(*this, m_nState);
}

BattlePair StageScene::GetBattlePair() const {
    BattlePair pair;
    pair.m_lpBattleAlly = m_lpBattleAlly;
    pair.m_lpBattleEnemy = m_lpBattleEnemy;
    pair.m_nBattleLand = m_nBattleLand;
    pair.m_bPlayerPhase = m_bPlayerPhase;
    pair.m_bReplay = m_bReplay;
    return pair;
}

void StageScene::RequestStageClear() {
    if (SceneMgr.RunningBattle()) return;
    m_bClearPending = true;
}

// The test-play clear: like a page's clear, but with no result set.
void StageScene::ApplyPendingClear() {
    if (!m_bClearPending.exchange(false)) return;
    if (m_nState == 27 || m_nState == 28 || SceneMgr.RunningBattle()) return;
    m_nState = 27;
    m_nStep = 0;
}
