/*
 * Turns the parameters of one event command into changes of Play and vecParty. CmdEffectFor picks
 * the handler by command id, and the handlers read their arguments through Param and StringParam0,
 * so a parameter list that is too short reads as zeros or an empty text. Each handler returns 1
 * whether or not anything changed. Only the party handler looks for a running stage, because a
 * unit that goes must also leave the map.
 */
#include "play/command_effects.h"

#include <algorithm>
#include <array>
#include <climits>

#include "data/event_act.h"
#include "data/event_cmd.h"
#include "data/globals.h"
#include "data/variables.h"
#include "engine/util/log.h"
#include "play/scene_manager.h"
#include "play/stage_link.h"

namespace {

// Only the upper end is tested, so i must not be negative.
int32_t Param(const EventAct& act, int32_t i) {
    return i < act.m_nValParam.Size() ? act.m_nValParam[static_cast<size_t>(i)] : 0;
}

std::string StringParam0(const EventAct& act) {
    return act.m_vecStrParam.empty() ? std::string() : act.m_vecStrParam[0].m_str;
}

bool IsFriendRecord(int32_t index) { return index >= 0 && index < vecFriend.Size(); }

// How many times a signed count repeats: its magnitude, with the smallest
// int (which has none in 32 bits) counting as nothing.
int64_t Repeats(int32_t count) {
    if (count == INT32_MIN) return 0;
    return count < 0 ? -static_cast<int64_t>(count) : count;
}

}  // namespace

// The cast back loses nothing, because v then lies between two 32-bit bounds. max is applied last
// and wins if the bounds cross.
int32_t AddClamp(int32_t& value, int64_t add, int32_t min, int32_t max) {
    int64_t v = static_cast<int64_t>(value) + add;
    if (v < min) v = min;
    if (v > max) v = max;
    value = static_cast<int32_t>(v);
    return value;
}

int ApplyCmdVariable(const EventAct& act) {
    const int32_t index = Param(act, 0);
    ApplyOperation(Play.m_vecVar.At(index), Param(act, 2), Param(act, 1), VARIABLE_MIN,
                   VARIABLE_MAX);
    return 1;
}

int ApplyCmdBgm(const EventAct& act) {
    Play.SetBgmName(Param(act, 0), StringParam0(act));
    return 1;
}

int ApplyCmdMoney(const EventAct& act) {
    // With 999900 held, a parameter of 200 gives 999999; a loss larger than the money held gives
    // 0.
    AddClamp(Play.m_nMoney, Param(act, 0), 0, 999999);
    return 1;
}

int ApplyCmdItem(const EventAct& act) {
    Play.AddItem(Param(act, 0), Param(act, 1));
    return 1;
}

int ApplyCmdHireList(const EventAct& act) {
    const int32_t who = Param(act, 0);
    const int32_t count = Param(act, 1);
    DebugErrorBoxF("rEventAct.m_nValParam[0] = %d", who);
    if (!IsFriendRecord(who)) return 1;
    if (count > 0) {
        // A count of 20000 adds 9999 entries.
        const int32_t adds = count < kMaxHireAdditions ? count : kMaxHireAdditions;
        for (int32_t i = 0; i < adds; ++i) Play.AddHireCandidate(vecFriend[static_cast<size_t>(who)]);
        return 1;
    }
    // The first matching entries go, in one pass: later entries move up, as
    // they would removing one at a time.
    int64_t left = Repeats(count);
    auto& hire = Play.m_vecHire;
    // left is captured by reference, so copies of the lambda share one count. With a count of -2
    // and three matching entries, the first two go and the third stays; a count of 0 removes
    // nothing.
    auto kept = std::remove_if(hire.begin(), hire.end(), [&](const FriendUnit& u) {
        if (left <= 0 || u.m_nClass == 0 || u.m_nIndex != who) return false;
        --left;
        return true;
    });
    hire.erase(kept, hire.end());
    return 1;
}

int ApplyCmdParty(const EventAct& act) {
    const int32_t who = Param(act, 0);
    const int32_t count = Param(act, 1);
    if (!IsFriendRecord(who)) return 1;
    if (count > 0) {
        for (int32_t i = 0; i < count; ++i) {
            // A refused join ends the loop, so a huge count does not go on trying.
            if (!Play.JoinParty(vecFriend[static_cast<size_t>(who)])) break;
            if (CountUnitsInUse(vecParty) == 1) vecParty.At(0).m_bLeader = 1;
        }
        return 1;
    }
    // Each pass removes the first match from slot 0 on, and the leader is passed over. With a
    // count of -3 and two matches, one of them leading, one member goes and the second pass ends
    // the loop.
    for (int64_t n = Repeats(count); n > 0; --n) {
        auto it = std::find_if(vecParty.begin(), vecParty.end(), [who](const FriendUnit& u) {
            return u.m_nClass != 0 && u.m_bLeader == 0 && u.m_nIndex == who;
        });
        if (it == vecParty.end()) break;
        // This comes before Reset, while the unit still holds its own data.
        if (StageLink* stage = SceneMgr.RunningStage()) stage->RemoveUnitFromMap(*it);
        it->Reset();
        // Class 0 marks the slot as free. The slot itself stays in vecParty, so the other members
        // keep their indexes.
        it->m_nClass = 0;
    }
    return 1;
}

CmdEffect CmdEffectFor(int32_t id) {
    switch (id) {
        case CMD_VARIABLE: return ApplyCmdVariable;
        case CMD_BGM: return ApplyCmdBgm;
        case CMD_MONEY: return ApplyCmdMoney;
        case CMD_ITEM: return ApplyCmdItem;
        case CMD_HIRE_LIST: return ApplyCmdHireList;
        case CMD_PARTY: return ApplyCmdParty;
        default: return nullptr;
    }
}
