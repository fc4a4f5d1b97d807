#pragma once
// The stage: one tactical map. The player deploys the party on the stage's
// deployment cells and looks at the map and the conditions (preparation,
// states 1 to 8), then the battle phase alternates the player phase (each
// party member moves and acts once, states 9 to 21) and the enemy phase
// (each enemy by its map AI, states 22 and 23). Event pages fire at fixed
// timings; a page ends the stage with a clear (27) or a game over (28). A
// fight is the battle scene's: the stage fills the battle pair, fades out
// and stays alive (state 29 keeps the scenes), and resumes in Enter.
//
// Units are reached through pointers: party members live in the 64 fixed
// slots of the party pool, enemies in m_vecEnemyUnits, which is built once
// by Init and never resized, so the pointers hold for the whole stage.
//
// Every per-cell grid (occupancy, ranges, AI grids) has GridCells() entries
// for the stage's geometry, indexed as the stage's cells are.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "data/enemy_unit.h"
#include "data/map_event.h"
#include "play/scene.h"
#include "play/shop.h"
#include "play/stage/event_pages.h"
#include "play/stage/stage_board.h"
#include "play/stage/stage_paths.h"
#include "play/stage_link.h"

struct PadState;
struct CursorEntry;
namespace stage_layout {
struct Point;
}

class StageScene final : public Scene, public StageLink {
public:
    StageScene();
    ~StageScene() override;

    void Init() override;
    int Enter() override;
    int Leave() override;
    StageLink* AsStage() override { return this; }

    // --- what other scenes use (StageLink) ---
    BattlePair GetBattlePair() const override;
    void DrawMap() override;
    void DrawUnits() override;
    // Every occupancy entry holding the unit is cleared; its on-map flag stays.
    void RemoveUnitFromMap(Unit& unit) override;
    void RequestStageClear() override;

    // --- map view and cursor (the top entry of MenuCursor) ---
    void SetViewFromCursor(const CursorEntry& entry);
    void CursorToView();
    void SetCursor(int32_t x, int32_t y);
    // By 1 cell, by 3 while the third button is held (stopping at the edges);
    // true when a direction was pressed.
    bool MoveCursor(const PadState& pad);
    // The occupancy entry there (null, or a unit that may not be present).
    Unit* GetUnitAtCursor() const;
    Unit* GetUnitAt(int32_t x, int32_t y) const;

    // --- units ---
    bool IsUnitPresent(const Unit* u) const;
    bool IsGroupOn(const Unit& u) const;
    bool CanAct(const Unit* u) const;
    bool IsOpponent(const Unit* a, const Unit* b) const;

    // --- occupancy ---
    void PutUnit(Unit& u, int32_t x, int32_t y);
    // Fails (0) when grid is given and below 1 at (x, y), or when another unit
    // holds the cell; the old cell is cleared only when it holds u.
    int MoveUnit(Unit& u, int32_t x, int32_t y, const std::vector<int32_t>* grid);
    int UndeployUnit(Unit* u);
    int DeployUnit(Unit* u, const GridPoint& point);
    int DeployUnitAtCursor(Unit* u);
    // The cell index of the first deployed leader, -1 when none.
    int32_t FindDeployedLeader() const;
    // On (x, y) or the nearest free cell; 0 outside the map or on a full map.
    int PlaceUnit(Unit& u, int32_t x, int32_t y);

    // --- ranges of a unit into the scene's grids ---
    StageBoard Board() const;
    void CalcMoveRange(const Unit& u, int32_t x, int32_t y);
    void CalcAttackRange(const Unit& u, int32_t x, int32_t y);
    int CalcReach(const Unit& u, int32_t x, int32_t y, bool keepCentre);
    bool IsInGrid(const std::vector<int32_t>& grid, int32_t x, int32_t y) const;

    // --- actions ---
    void BuildUnitCommands(Unit& u);
    // The enemy map AI: the target (or null); sets m_nAiKind, m_nSkillRow
    // and the enemy's AI destination.
    Unit* ChooseAiAction(EnemyUnit& enemy);
    // 1 when a fight was set up (the battle pair is filled).
    int ExecuteAction(Unit& enemy, Unit* target);

    // --- turns ---
    int RunTurnStartEvents(int32_t side);
    int EndTurn(int32_t side);

    // --- event firing (stage_events.cpp) ---
    // Fires a timing: each map event runs at most one page, each page on the
    // event thread while this thread serves its requests. The stage result
    // (0 none; 1 clear, state 27; 2 game over, state 28).
    int RunEvents(Unit* unit, int32_t timing);
    // Sets the unit's acted flag, then fires its action-end timings; 1 when
    // the stage ended.
    int RunActionEndEvents(Unit* unit);
    void LinkEventHolders();
    // Whether an event page offers the unit a special command, and its name.
    int FindSpecialCommand(Unit* unit, std::string& name);
    // The page whose graphic the event shows, or null.
    const EventPage* GetActivePage(const MapEvent& event);
    // What the page rules read of this stage.
    EventContext EventScope();

    // --- the event thread's side (stage_events.cpp, event_commands.cpp) ---
    // The body of the page m_lpPage: its commands, one per frame.
    void EventThreadMain();
    // The handler of m_lpAct: 1 finished, 0 to be called again next frame.
    // Ids outside the command table do nothing.
    int RunEventCommand();

    int CmdNone();
    int CmdMessage();
    int CmdWait();
    int CmdMoveCursor();
    int CmdEnemyGroup();
    int CmdEventVariable();
    int CmdVariable();
    int CmdMapChip();
    int CmdEventGraphic();
    int CmdBgm();
    int CmdStatus();
    int CmdMoney();
    int CmdItems();
    int CmdShop();
    int CmdHireList();
    int CmdParty();
    int CmdStageClear();
    int CmdGameOver();

    static constexpr int32_t kStateCount = 30;
    static constexpr int32_t kGroupSwitches = 101;

    // The state handlers.
    int StatePrepMenu();
    int StateDeploy();
    int StateSwap();
    int StateRemove();
    int StateViewMap();
    int StateConditions();
    int StateStart();
    int StateGoBack();
    int StatePlayerPhase();
    int StateMove();
    int StateSpecialCommand();
    int StateFight();
    int StateActionEnd();
    int StateSkill();
    int StateItem();
    int StateMapMenu();
    int StateSearch();
    int StatePartyItems();
    int StateTurnEnd();
    int StateBattleStart();
    int StateEnemyPhase();
    int StateEnemyAction();
    int StateStageClear();
    int StateGameOver();

    // --- members ---
    int32_t m_bCmdStarted = 0;
    int32_t m_nSavedState = 0;
    int32_t m_nSavedStep = 0;
    int32_t m_nPrepCount = 0;
    std::array<int32_t, 7> m_anPrepIds{};
    int32_t m_nUnitMenuCount = 0;
    std::array<int32_t, 5> m_anUnitMenuIds{};
    std::vector<int32_t> m_vecUnitCmds;
    std::string m_strSpecialCommand;  // the name of command 0 (32 bytes at most)
    int32_t m_nMapMenuCount = 0;
    std::array<int32_t, 4> m_anMapMenuIds{};
    Unit* m_lpLeader = nullptr;
    std::vector<Unit*> m_vecAllies;
    CheckedVector<EnemyUnit> m_vecEnemyUnits;
    std::vector<Unit*> m_vecEnemies;
    // Placement index -> index in m_vecEnemies, -1 for a placement that
    // placed nothing (record 0 or beyond Enemy.dat).
    std::vector<int32_t> m_vecPlacementEnemy;
    std::vector<Unit*> m_vecOccupancy;
    std::vector<int32_t> m_vecMoveGrid;
    std::vector<int32_t> m_vecAttackGrid;
    std::vector<int32_t> m_vecReachGrid;
    PathGrids m_AiGrids;  // the path, approach and approach-seen grids
    std::vector<int32_t> m_vecFreeGrid;
    int32_t m_nAiKind = 0;
    int32_t m_nSkillRow = 0;
    int32_t m_nItemRow = 0;
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
    int32_t m_nViewX = 0;
    int32_t m_nViewY = 0;
    int32_t m_nTurn = 1;
    int32_t m_bPlayerPhase = 1;
    CheckedVector<int32_t> m_vecGroupOn;
    Unit* m_lpPicked = nullptr;
    Unit* m_lpUnit = nullptr;
    Unit* m_lpTarget = nullptr;
    Unit* m_lpActingEnemy = nullptr;
    int32_t m_nTrigger = 0;
    MapEvent* m_lpEvent = nullptr;
    EventPage* m_lpPage = nullptr;
    EventAct* m_lpAct = nullptr;
    std::vector<Unit*> m_vecPageTargets;
    Unit* m_lpBattleAlly = nullptr;
    Unit* m_lpBattleEnemy = nullptr;
    int32_t m_nBattleLand = 0;
    int32_t m_nResult = 0;
    int32_t m_bReplay = 0;
    int32_t m_bActAgain = 0;
    Shop m_Shop;  // the shop of the command お店
    int32_t m_nWaitCounter = 0;  // the command ウエイト: frames drawn and its length
    int32_t m_nWaitLength = 0;

    // The blink counters of the map's pictures and the effect counters of
    // the enemy action and the two endings; they count calls and frames.
    int32_t m_nEventBlink = 0;
    int32_t m_nRangeBlink = 0;
    int32_t m_nPositionBlink = 0;
    int32_t m_nEnemyStepCount = 0;
    int32_t m_nClearEffect = 0;
    int32_t m_nClearReward = 0;
    int32_t m_nGameOverEffect = 0;

    // The conditions window: its 18 rows (a condition or nothing) and
    // whether there is no condition at all.
    std::array<const StageCondition*, 18> m_apConditionRows{};
    bool m_bNoConditions = false;
    const StageCondition* m_lpChosenCondition = nullptr;

private:
    uint16_t LatchMask() const override { return LATCH_STAGE; }
    int RunState(int32_t state) override;
    int StateNothing() { return 0; }

    // --- drawing (stage_draw.cpp) ---
    void DrawTiles();
    void DrawEventGraphics();
    void DrawLandInfo(const PadState& pad);
    void DrawRangeGrid(const std::vector<int32_t>& grid);
    void DrawPositionOverlay(const CheckedVector<GridPoint>& points);
    // The map, the blinking overlay on the squares of a position group (none
    // when null), then the units.
    void DrawMapWithSquares(const PosGroup* squares);
    void DrawDeployMenu();
    void DrawUnitCommandMenu();
    void DrawMapMenu();
    void DrawConditions();
    void DrawHand(int32_t x, int32_t y, bool active = true);
    void DrawHandAtCursor();
    void DrawMapCursor();
    void DrawStatusOf(const Unit* u);
    void DrawCentredChoice(const char* utf8Text);
    // What the map states draw last: the map cursor frame, the status panel
    // of u and the land window.
    void DrawCursorAndPanels(const Unit* u, const PadState& pad);

    // --- the item bag's list window at a point, up to maxRows rows
    // (stage_menus.cpp): the cursor moved along it; the window with the
    // description of the entry under the cursor above it ---
    void MoveBagList(const stage_layout::Point& at, int32_t maxRows);
    void DrawBagList(const stage_layout::Point& at);

    // --- the shared skill list (stage_phase.cpp) ---
    int32_t CommentLines(const Unit& u) const;
    void MoveSkillList(const Unit& u);
    void DrawSkillListScreen(const Unit& u);
    // The skill list of m_lpUnit looked at from the map, step 2 of the
    // states that show it: opened when m_lpUnit is present (false when not),
    // one frame of it (0, as the states) with cancel back to stepOnCancel.
    bool OpenSkillList();
    int LookAtSkillList(int32_t stepOnCancel);

    // The map cursor of a state: moves, plays the cursor sound on a
    // direction, and gives the unit now under the cursor.
    Unit* MapCursorStep(const PadState& pad);
    // Cancel in a state: its sound, the cursor entry of what is left closed,
    // then state, step (0, as the states).
    int CancelTo(int32_t state, int32_t step);
    // One frame of a two-row choice over the map ("do it" /
    // "やっぱりやめる") whose cursor the caller has moved: true when the
    // first row is decided. The second row or cancel closes the choice and
    // goes back to stateOnNo, step 0; a choice still open is drawn.
    bool ConfirmChoice(const char* utf8Text, int32_t stateOnNo);
    // The move range of a unit (one to move, or an enemy looked at) under the
    // map cursor, with the land window.
    void DrawMoveRange();
    // Aiming a fight or a heal over the reach grid: whether m_lpTarget, the
    // unit under the cursor, stands within reach; the frame of the aim.
    bool TargetInReach() const;
    void DrawAim();
    // The heals of the unit command menu (states 14 and 15), with a skill
    // or an item, differ only in their list. The list opens on row (step 1);
    // a usable row chosen on it (kept in chosenRow) aims at the cells within
    // reach (step 3), where heal, given that row, is used on the target.
    using HealUse = int (*)(Unit* target, Unit& user, int32_t row,
                            const CheckedVector<int32_t>& groupOn);
    int OpenHealList(int32_t row);
    int AimHeal(int32_t& chosenRow, int32_t row);
    int HealTargetStep(HealUse heal, int32_t row);
    // The entry of the preparation menu or the map menu decided: its state,
    // step 0, over a cursor entry of its own. The conditions window, which
    // both menus open, goes back to where it was opened from.
    void OpenMenuEntry(int32_t state, bool conditions);
    // The condition rows of the conditions window.
    void BuildConditionRows();
    void CursorToCondition(const StageCondition& cond);
    bool IsDeploySquare(int32_t x, int32_t y) const;
    const PosGroup* DeployGroup() const;
    void ApplyPendingClear();
    void AutoTurnEndPause();

    static const StateTable<StageScene, kStateCount> kStates;

    using CommandHandler = int (StageScene::*)();
    // By command id.
    static const std::array<CommandHandler, EVENT_CMD_COUNT> kCommands;

    // Runs the page on the event thread and waits for it.
    void RunEventPage(const PageChoice& choice);
    int32_t CmdParam(int32_t i) const;

    std::atomic<bool> m_bClearPending{false};
};
