// The long-lived game data objects, in the order of their construction.
// Nothing here may depend on an object defined further down.
#include "data/globals.h"

// Built before these, by their own modules: the main window, the game and
// event threads, the menu cursor stack, the surface and font tables with
// their definitions, the sound effects and the music manager.

SystemData SysData;
CheckedVector<ClassData> vecClass;

static FriendUnit FreePartySlot() {
    FriendUnit slot;
    slot.m_nClass = 0;
    return slot;
}
CheckedVector<FriendUnit> vecParty(PARTY_SLOTS, FreePartySlot());

CheckedVector<FriendUnit> vecFriend;
CheckedVector<SkillData> vecSkill;
CheckedVector<ItemData> vecItem;
CheckedVector<LandData> vecLand;

StageData Stage;
WorldMapData WorldMap;
MapEvent StartEvent;
PlayData Play;
CheckedVector<SaveSlotInfo> vecSaveSlot;

// Still to come here: the pad states.
