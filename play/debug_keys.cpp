/*
 * Turns the function keys into immediate changes of the party, the money, the scout points and the
 * running stage or battle. RunDebugKey numbers the key from F1 and acts on the live globals;
 * changes to the whole party go through ForEachMember, which skips free slots.
 */
#include "play/debug_keys.h"

#include "data/globals.h"
#include "play/command_effects.h"
#include "play/scene_manager.h"
#include "play/stage_link.h"

namespace {

template <class F>
void ForEachMember(F f) {
    for (FriendUnit& unit : vecParty) {
        if (unit.m_nClass != 0) f(unit);
    }
}

void GiveLevel(Unit& unit) {
    unit.m_nExp = 100;
    unit.LevelUp();
}

void GiveEverything() {
    // Counting starts at 1, so record 0 is never given.
    for (int32_t n = 1; n < vecItem.Size(); ++n) Play.AddItem(n, 1);
    ForEachMember([](Unit& unit) {
        // The old skill list is replaced by blank slots first, so learning starts from nothing for
        // each member.
        unit.m_vecSkill.assign(vecSkill.size(), SkillSlot{});
        for (int32_t n = 1; n < vecSkill.Size(); ++n) unit.LearnSkill(n);
    });
}

}  // namespace

void RunDebugKey(int32_t vk) {
    if (vk < VK_F1 || vk > VK_F9) return;
    if (SceneMgr.m_nScene == SCENE_TITLE) return;
    switch (vk - VK_F1 + 1) {
        case 1:
            if (vecParty.At(0).m_nClass != 0) GiveLevel(vecParty.At(0));
            break;
        case 2: ForEachMember(GiveLevel); break;
        case 3: AddClamp(Play.m_nMoney, 100, 0, 999999); break;
        case 4: AddClamp(Play.m_nScout, 10, 1, 1000); break;
        case 5: ForEachMember([](Unit& unit) { unit.m_bActed = 0; }); break;
        case 6:
            // During a battle the battle does the restoring; otherwise the party pool is restored
            // directly.
            if (BattleLink* battle = SceneMgr.RunningBattle()) {
                battle->RestoreAllyHpSp();
            } else {
                ForEachMember([](Unit& unit) { unit.RestoreHpSp(); });
            }
            break;
        case 7:
            // A stage can still exist while a battle runs, so the battle pointer is tested too.
            if (StageLink* stage = SceneMgr.RunningStage(); stage && !SceneMgr.m_lpBattle) {
                stage->RequestStageClear();
            }
            break;
        case 8: GiveEverything(); break;
        default: break;
    }
}
