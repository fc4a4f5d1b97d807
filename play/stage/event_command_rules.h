#pragma once
// The parts of the stage's event commands that need no scene: where the
// cursor command goes, which map cells the map-chip command changes, what the
// status command does to one unit, how long the wait command lasts and which
// goods the shop command offers.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/event_act.h"
#include "data/item_slots.h"
#include "data/stage_data.h"
#include "data/unit.h"

// The command's numeric parameter i, 0 when the list is shorter.
int32_t ActParam(const EventAct& act, int32_t i);

// マップカーソルの移動: the cell of the event, of the leader (only when
// presentLeader is given), the representative point of position group p1, or
// (p2, p3). None for another target or a group the stage lacks.
std::optional<GridPoint> CursorMoveTarget(const EventAct& act, const MapEvent& event,
                                          const Unit* presentLeader, const StageData& stage);

// マップチップの変更: the cells of scope p0 (1 the whole map row by row, 2 the
// event's cell, 3 the points of position group p3; anything else, or a group
// the stage lacks, none) whose land is p1 (-1: any land) get land p2.
void ChangeMapChips(StageData& stage, const EventAct& act, const MapEvent& event);

// ステータスの操作 on one target: value, or when percent is set that many
// percent of the stat's maximum, added to HP (kept within 1..maximum, so an
// event never fells a unit) or SP (0..maximum). Any other stat: no change.
void ChangeTargetStat(Unit& target, int32_t stat, int32_t value, bool percent);

// ウエイト: whether a wait of length frames at 60 frames per second is over
// after counter frames at the frame rate whose scale to 60 is fpsScale.
bool WaitIsOver(int32_t length, int32_t counter, double fpsScale);

// お店: 99 of every item of the command's list in order, without the numbers
// outside 1..itemCount-1 (a damaged list may hold any).
ItemSlotList ShopGoods(const EventAct& act, int32_t itemCount);
