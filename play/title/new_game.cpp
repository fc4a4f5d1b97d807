/*
 * Resets the play data, then runs the first page of the start event on top of it, so its commands
 * change the fresh values and are not overwritten by the reset.
 */
#include "data/globals.h"
#include "engine/util/log.h"
#include "play/command_effects.h"
#include "play/title/title_scene.h"

void NewGame() {
    for (FriendUnit& slot : vecParty) slot.m_nClass = 0;
    Play.m_nMoney = 0;
    Play.m_nScout = 1;
    Play.m_vecItemBag.resize(vecItem.size());
    Play.m_nWorldX = WorldMap.m_nStartX;
    Play.m_nWorldY = WorldMap.m_nStartY;
    Play.m_nCycle = 0;
    Play.AddInitialHireCandidates();
    Play.SetBgmNames(SysData.m_strBgm);
    Play.m_nDifficulty = SysData.m_nStartDifficulty;

    if (StartEvent.m_vecPage.empty()) return;
    for (const EventAct& act : StartEvent.m_vecPage[0].m_vecAct) {
        // A null effect means the command does nothing here: it is logged and the loop goes on.
        if (CmdEffect effect = CmdEffectFor(act.m_nCmd)) {
            effect(act);
        } else {
            ReportLog("StartEvent : command %d has no effect here and is skipped", act.m_nCmd);
        }
    }
}
