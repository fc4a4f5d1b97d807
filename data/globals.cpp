// The long-lived game data objects, in the order of their construction.
// Nothing here may depend on an object defined further down.
#include "data/globals.h"
#include "engine/util/global_order.h"
#include "engine/util/global_reset.h"

// Built before these, by their own modules: the main window, the game and
// event threads, the menu cursor stack, the surface and font tables with
// their definitions, the sound effects and the music manager.

SystemData SysData GAME_GLOBAL_ORDER(ORDER_SYSTEM_DATA);
CheckedVector<ClassData> vecClass GAME_GLOBAL_ORDER(ORDER_CLASSES);

static FriendUnit FreePartySlot() {
    FriendUnit slot;
    slot.m_nClass = 0;
    return slot;
}
CheckedVector<FriendUnit> vecParty GAME_GLOBAL_ORDER(ORDER_PARTY)(PARTY_SLOTS, FreePartySlot());

CheckedVector<FriendUnit> vecFriend GAME_GLOBAL_ORDER(ORDER_FRIENDS);
CheckedVector<SkillData> vecSkill GAME_GLOBAL_ORDER(ORDER_SKILLS);
CheckedVector<ItemData> vecItem GAME_GLOBAL_ORDER(ORDER_ITEMS);
CheckedVector<LandData> vecLand GAME_GLOBAL_ORDER(ORDER_LANDS);

StageData Stage GAME_GLOBAL_ORDER(ORDER_STAGE);
WorldMapData WorldMap GAME_GLOBAL_ORDER(ORDER_WORLD_MAP);
MapEvent StartEvent GAME_GLOBAL_ORDER(ORDER_START_EVENT);
PlayData Play GAME_GLOBAL_ORDER(ORDER_PLAY);
CheckedVector<SaveSlotInfo> vecSaveSlot GAME_GLOBAL_ORDER(ORDER_SAVE_SLOTS);

void ResetGameDataForTest() {
    Rebuild(SysData);
    Rebuild(vecClass);
    Rebuild(vecParty, PARTY_SLOTS, FreePartySlot());
    Rebuild(vecFriend);
    Rebuild(vecSkill);
    Rebuild(vecItem);
    Rebuild(vecLand);
    Rebuild(Stage);
    Rebuild(WorldMap);
    Rebuild(StartEvent);
    Rebuild(Play);
    Rebuild(vecSaveSlot);
}

namespace {
const bool g_resetRegistered = RegisterGlobalReset(ORDER_SYSTEM_DATA, ResetGameDataForTest);
}  // namespace

// Still to come here: the pad states.
