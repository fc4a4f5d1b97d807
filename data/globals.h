#pragma once
// The game data objects that live for the whole run. They are defined in one
// translation unit (globals.cpp), so they are built in a fixed order and torn
// down in the reverse one.

#include "data/class_data.h"
#include "data/friend_unit.h"
#include "data/item_data.h"
#include "data/land_data.h"
#include "data/play_data.h"
#include "data/save_slots.h"
#include "data/skill_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map.h"

extern SystemData SysData;
extern CheckedVector<ClassData> vecClass;
// The party pool: 64 slots, a slot being free while its class is 0.
extern CheckedVector<FriendUnit> vecParty;
extern CheckedVector<FriendUnit> vecFriend;
extern CheckedVector<SkillData> vecSkill;
extern CheckedVector<ItemData> vecItem;
extern CheckedVector<LandData> vecLand;
// The stage being played, the world map and the start event.
extern StageData Stage;
extern WorldMapData WorldMap;
extern MapEvent StartEvent;
extern PlayData Play;
// The summaries of the 99 save slots (start-up sizes the list).
extern CheckedVector<SaveSlotInfo> vecSaveSlot;

constexpr int PARTY_SLOTS = 64;

// Every object above as the program's start built it, in this order (tests;
// engine/util/global_reset.h).
void ResetGameDataForTest();
