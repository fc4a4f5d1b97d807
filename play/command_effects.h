#pragma once
// The effects of the event commands that only change the game's progress
// (variables, music names, money, items, the hire list, the party). The
// stage's command handlers call them on the event thread; a new game runs
// the start event's commands through the same table on the game thread,
// with no stage.

#include <cstdint>

struct EventAct;

using CmdEffect = int (*)(const EventAct& act);

int ApplyCmdVariable(const EventAct& act);
int ApplyCmdBgm(const EventAct& act);
int ApplyCmdMoney(const EventAct& act);
int ApplyCmdItem(const EventAct& act);
int ApplyCmdHireList(const EventAct& act);
int ApplyCmdParty(const EventAct& act);

// The effect of command id (6, 9, 11, 12, 14 or 15); null for every other id.
CmdEffect CmdEffectFor(int32_t id);

// value += add, then held within [min, max]; returns the value. The sum is
// taken in 64 bits, so an extreme add saturates instead of wrapping.
int32_t AddClamp(int32_t& value, int64_t add, int32_t min, int32_t max);

// The hire list grows by at most this many entries per command.
constexpr int32_t kMaxHireAdditions = 9999;
