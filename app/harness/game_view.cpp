// The harness's look at the game: read only, at a poll of pad 0, when the
// thread that polls is the only one running game code.

#include "app/harness/harness.h"
#include "engine/input/globals.h"
#include "play/camp/camp_rules.h"
#include "play/camp/camp_scene.h"
#include "play/scene_manager.h"
#include "play/stage/stage_scene.h"

namespace harness {

GameView CurrentView() {
    GameView view;
    view.scene = SceneMgr.m_nScene;
    if (Scene* scene = SceneMgr.Current()) {
        view.state = scene->m_nState;
        view.step = scene->m_nStep;
    }
    const CursorEntry& cursor = MenuCursor.Current();
    view.col = cursor.m_nCol;
    view.row = cursor.m_nRow;
    // The stage stays alive under a battle: its turn and phase still count.
    // Tests may hold a stand-in there, which has neither.
    if (auto* stage = dynamic_cast<const StageScene*>(SceneMgr.m_lpStage.get())) {
        view.turn = stage->m_nTurn;
        view.phase = stage->m_bPlayerPhase;
        if (SceneMgr.m_bEventPageRunning.load()) {
            view.page = 1;
            if (const EventAct* act = stage->m_lpAct) {
                view.command = act->m_nCmd;
                if (act->m_nCmd == CMD_SHOP && stage->m_bCmdStarted) view.shop = stage->m_Shop.GetStep();
            }
        }
    }
    if (auto* camp = dynamic_cast<const CampScene*>(SceneMgr.m_lpCamp.get());
        camp && view.scene == SCENE_CAMP && view.state == CampScene::StateOf(CAMP_SHOP) && view.step != 0) {
        view.shop = camp->GetShop().GetStep();
    }
    return view;
}

}  // namespace harness
