#pragma once
// A small running stage for the event tests: the drawing layer of the game
// drawing fixture, a 20 x 15 map, three party members on the map (the first
// leads), enemies in groups 0, 1 and 2 (group 2 switched off), three
// position groups, one map event, and a host whose event thread has a gate
// of its own. The stage scene is the scene manager's, as in the game, but
// its start-up is done here from memory instead of the game folder.
//
//   party slot 0 (leader) at (2, 2)    enemy 0, group 0, at (10, 5)
//   party slot 1 at (3, 2)             enemy 1, group 1, at (12, 6)
//   party slot 5 at (4, 2)             enemy 2, group 2 (off), at (3, 2):
//                                      its cell is party slot 1's
//   position groups: 0 {}, 1 {(2,2),(10,5)} point (6,6), 2 {(0,0),(19,14)} point (1,1)
//   map event 0 at (7, 8), one page

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/input/globals.h"
#include "engine/util/cursor.h"
#include "engine/util/thread.h"
#include "play/host.h"
#include "play/play_input.h"
#include "play/play_sound.h"
#include "play/scene_manager.h"
#include "play/stage/stage_scene.h"
#include "tests/support/datadraw/game_draw_fixture.h"

// The host of the stage tests: music requests are carried out on the
// calling thread; the event thread and any game thread share the host's gate.
class EventTestHost final : public PlayHost {
public:
    void SendMusicRequest(int32_t channel, int32_t number) override {
        HandleMusicRequest(channel, number);
    }
    void SendDeviceRestore() override {}
    bool IsActive() const override { return active; }
    Thread& EventThread() override { return eventThread; }

    WorkerGate gate;
    Thread eventThread{Thread::Role::Worker, gate};
    std::atomic<bool> active{true};
};

class StageEventTest : public GameDrawTest {
protected:
    void SetUp() override {
        GameDrawTest::SetUp();
        SceneMgr.SetFrameRate(60);
        SceneMgr.SetHost(&m_host);
        SceneMgr.m_nScene = SCENE_STAGE;
        SetPlayTraceSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_traceLock);
            m_trace.push_back(line);
        });
        BuildGameData();
        BuildStage();
        SceneMgr.m_lpStage = std::make_unique<StageScene>();
        PrepareScene();
    }

    void TearDown() override {
        m_host.eventThread.Exit();
        // The scene and the host go with the fixture.
        ResetSceneManagerForTest();
        SetPlayTraceSink({});
        SetPollHook({});
        GameDrawTest::TearDown();
    }

    StageScene& Scene() { return static_cast<StageScene&>(*SceneMgr.m_lpStage); }
    FriendUnit& Member(int32_t slot) { return vecParty[slot]; }
    Unit& Enemy(int32_t i) { return Scene().m_vecEnemyUnits[i]; }

    // Runs act as the page loop does, on this thread: one call per frame
    // until it finishes (at most maxFrames); returns the calls it took. The
    // act belongs to the page of map event 0.
    int RunCommand(const EventAct& act, int maxFrames = 1000) {
        EventPage& page = Stage.m_vecMapEvent[0].m_vecPage[0];
        page.m_vecAct = {act};
        StageScene& s = Scene();
        s.m_lpEvent = &Stage.m_vecMapEvent[0];
        s.m_lpPage = &page;
        s.m_lpAct = &page.m_vecAct[0];
        int calls = 0;
        while (calls < maxFrames) {
            ++calls;
            if (beforeCall) beforeCall(calls);
            if (s.RunEventCommand() != 0) break;
        }
        s.m_bCmdStarted = 0;
        return calls;
    }

    // What the event thread's list holds, taken out in posting order.
    std::vector<ThreadRequest> TakeRequests() {
        return m_host.eventThread.TakeRequests([](const ThreadRequest&) { return true; });
    }

    std::vector<std::string> Trace() {
        std::lock_guard<std::mutex> lock(m_traceLock);
        return m_trace;
    }
    void ClearTrace() {
        std::lock_guard<std::mutex> lock(m_traceLock);
        m_trace.clear();
    }

    static void Press(uint16_t buttons, uint16_t direction = 0) {
        PadList.At(0).m_wButtons = buttons;
        PadList.At(0).m_wDirection = direction;
    }

    // Runs on every call of RunCommand, before the handler.
    std::function<void(int)> beforeCall;
    EventTestHost m_host;

private:
    void BuildGameData() {
        vecLand.assign(4, LandData{});
        for (int32_t i = 0; i < 4; ++i) vecLand[i].m_nIndex = i;
        vecFriend.assign(6, FriendUnit{});
        for (int32_t i = 0; i < 6; ++i) {
            vecFriend[i].m_nIndex = i;
            vecFriend[i].m_nClass = 1 + i % 2;
        }
        vecParty.assign(PARTY_SLOTS, FriendUnit{});
        for (FriendUnit& u : vecParty) u.m_nClass = 0;
        for (ItemData& item : vecItem) item.m_nStackMax = 99;
        Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
        Play.m_vecVar.assign(PLAY_VARIABLES, 0);
        Play.m_vecShopGoods.clear();
        Play.m_vecHire.clear();
        Play.m_nMoney = 100;
        Play.m_nClearFlag = 0;
        const struct {
            int32_t slot, index, cls, leader;
        } members[] = {{0, 1, 1, 1}, {1, 2, 2, 0}, {5, 3, 1, 0}};
        for (const auto& m : members) {
            FriendUnit& u = vecParty[m.slot];
            u.m_nIndex = m.index;
            u.m_nClass = m.cls;
            u.m_bLeader = m.leader;
            u.m_Stat[STAT_HP].m_nBase = 40;
            u.m_Stat[STAT_HP].m_nValue = 20;
            u.m_Stat[STAT_SP].m_nBase = 10;
            u.m_Stat[STAT_SP].m_nValue = 5;
        }
    }

    void BuildStage() {
        Stage = StageData{};
        Stage.SetMapSize(20, 15);
        for (int32_t& land : Stage.m_vecCell) land = 1;
        Stage.m_vecPosGroup.assign(3, PosGroup{});
        Stage.m_vecPosGroup[1].m_vecPoint = {{2, 2}, {10, 5}};
        Stage.m_vecPosGroup[1].m_nX = 6;
        Stage.m_vecPosGroup[1].m_nY = 6;
        Stage.m_vecPosGroup[2].m_vecPoint = {{0, 0}, {19, 14}};
        Stage.m_vecPosGroup[2].m_nX = 1;
        Stage.m_vecPosGroup[2].m_nY = 1;
        MapEvent ev;
        ev.m_nX = 7;
        ev.m_nY = 8;
        ev.m_vecPage[0].Reset();
        Stage.m_vecMapEvent = {ev};
    }

    // What the stage's start-up does with a stage in memory: grids, party,
    // enemies on their cells, the battle phase's allies.
    void PrepareScene() {
        StageScene& s = Scene();
        s.m_nState = 9;
        const size_t cells = GridCells(Stage.m_nWidth, Stage.m_nHeight, Stage.m_nShift);
        s.m_vecOccupancy.assign(cells, nullptr);
        s.m_vecMoveGrid.assign(cells, 0);
        s.m_vecAttackGrid.assign(cells, 0);
        s.m_vecReachGrid.assign(cells, 0);
        s.m_vecFreeGrid.assign(cells, 0);
        s.m_vecGroupOn[1] = 1;
        const struct { int32_t x, y, group; } enemies[] = {{10, 5, 0}, {12, 6, 1}, {3, 2, 2}};
        for (const auto& e : enemies) {
            EnemyUnit unit;
            unit.m_nClass = 2;
            unit.m_nX = e.x;
            unit.m_nY = e.y;
            unit.m_nGroup = e.group;
            unit.m_Stat[STAT_HP].m_nBase = unit.m_Stat[STAT_HP].m_nValue = 30;
            s.m_vecEnemyUnits.push_back(unit);
        }
        for (EnemyUnit& e : s.m_vecEnemyUnits) s.m_vecEnemies.push_back(&e);
        for (int32_t slot : {0, 1, 5}) {
            FriendUnit& u = vecParty[slot];
            u.m_bOnMap = 1;
            s.PutUnit(u, 2 + (slot == 0 ? 0 : slot == 1 ? 1 : 2), 2);
            s.m_vecAllies.push_back(&u);
        }
        s.m_lpLeader = &vecParty[0];
        for (Unit* e : s.m_vecEnemies) {
            e->m_bOnMap = s.IsGroupOn(*e) ? 1 : 0;
            if (e->m_bOnMap && !s.PlaceUnit(*e, e->m_nX, e->m_nY)) e->m_bOnMap = 0;
        }
        s.SetCursor(5, 5);
    }

    std::mutex m_traceLock;
    std::vector<std::string> m_trace;
};

inline EventAct MakeAct(int32_t cmd, std::initializer_list<int32_t> values,
                        const char* cp932Text = nullptr) {
    EventAct act;
    act.m_nCmd = cmd;
    act.m_nValParam = values;
    if (cp932Text) {
        StringParam s;
        s.m_str = cp932Text;
        act.m_vecStrParam.push_back(s);
    }
    return act;
}
