// The clock, the gauges and the projected turns of both combatants.
#include <algorithm>

#include "data/globals.h"
#include "engine/util/game_math.h"
#include "engine/util/log.h"
#include "platform/sjis.h"
#include "play/battle/battle.h"

namespace {

// A gauge must hold this much for a turn and pays it when the turn is taken; the rest counts
// towards the next.
constexpr int32_t kTurnCost = 1000;

// gauge + gain, never below 0 and never past the int32 range.
int32_t AddGauge(int32_t gauge, int32_t gain) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(gauge) + gain, 0, INT32_MAX));
}

// Marks the first pending slot at tick as taken; true when there was one.
bool UseSlotAt(BattleUnit& unit, int32_t tick) {
    for (TimelineSlot& slot : unit.m_vecSlot) {
        if (!slot.m_bUsed && slot.m_nTick == tick) {
            slot.m_bUsed = 1;
            return true;
        }
    }
    return false;
}

}  // namespace

Battle::Battle() = default;

void Battle::Setup(Unit& ally, Unit& enemy, int32_t land, bool playerPhase) {
    m_Ally.Reset();
    m_Enemy.Reset();
    m_Ally.InitFromFriend(ally);
    m_Enemy.InitFromEnemy(enemy);
    m_nLand = land;
    m_lpFirst = playerPhase ? &m_Ally : &m_Enemy;
    m_lpSecond = playerPhase ? &m_Enemy : &m_Ally;
    m_lpFirst->m_nGauge = SysData.m_anStartGauge[0];
    m_lpFirst->m_bFirst = 1;
    m_lpSecond->m_nGauge = SysData.m_anStartGauge[1];
    m_lpSecond->m_bFirst = 0;
    // A new battle starts without the previous one's turn order.
    m_bLastActed = 0;
    // The land goes on before the time line is built, because its speed modifiers change the gauge
    // gains; GaugeGain also needs the m_bFirst flags set above to pick its rates.
    m_Ally.ApplyLand(m_nLand, nullptr);
    m_Enemy.ApplyLand(m_nLand, nullptr);
    m_nLength = SysData.m_nBattleLength;
    const LandData& l = vecLand[m_nLand];
    if (l.m_nEffect == LAND_EFFECT_BATTLE_LENGTH)
        m_nLength = PercentOf(m_nLength, l.m_nEffectValue);
    m_nClock = 0;
    BuildTimeline(0);
}

void Battle::BeginTurn(BattleUnit& unit) {
    unit.m_bQuickUsed = 0;
    unit.m_nGuard = 0;
    m_vecMessage.clear();
    m_nMessage = 0;
    unit.m_nActionsTaken =
        static_cast<int32_t>(std::min<int64_t>(int64_t(unit.m_nActionsTaken) + 1, INT32_MAX));
}

// The first combatant has precedence. Once it acts, m_bLastActed bars the second from the same
// tick: the next call, with the first short of gauge, finds nobody, clears the flag and lets
// NextActor move the clock on, after which the second can spend its saved gauge. A gauge of 2000
// gives the first two turns on one tick.
int32_t Battle::TakeTurn() {
    BattleUnit* taker = nullptr;
    if (m_lpFirst->m_nGauge >= kTurnCost) {
        taker = m_lpFirst;
        m_bLastActed = 1;
    } else if (m_lpSecond->m_nGauge >= kTurnCost && m_bLastActed == 0) {
        taker = m_lpSecond;
    } else {
        m_bLastActed = 0;
        return TURN_NONE;
    }
    taker->m_nGauge -= kTurnCost;
    // m_bActed is set only when the projection holds a pending slot at this tick; the turn is
    // granted either way.
    if (UseSlotAt(*taker, m_nClock)) taker->m_bActed = 1;
    m_bAllyActs = taker->m_nSide == 0 ? 1 : 0;
    return m_bAllyActs ? TURN_ALLY : TURN_ENEMY;
}

int32_t Battle::NextActor() {
    if (m_nClock >= m_nLength) return TURN_TIME_UP;
    if (int32_t r = TakeTurn(); r != TURN_NONE) return r;
    const int32_t gFirst = m_lpFirst->GaugeGain(m_lpSecond->Current(STAT_SPEED));
    const int32_t gSecond = m_lpSecond->GaugeGain(m_lpFirst->Current(STAT_SPEED));
    m_nClock += 1;
    // Time runs out before the gauges grow, so no turn falls on tick m_nLength, just as
    // BuildTimeline stops short of it.
    if (m_nClock >= m_nLength) return TURN_TIME_UP;
    m_lpFirst->m_nGauge = AddGauge(m_lpFirst->m_nGauge, gFirst);
    if (!(SysData.m_bWaitForFirst && m_lpFirst->m_bActed == 0))
        m_lpSecond->m_nGauge = AddGauge(m_lpSecond->m_nGauge, gSecond);
    return TakeTurn();
}

void Battle::ClearPendingSlots(BattleUnit& unit, int32_t drop) {
    auto& slots = unit.m_vecSlot;
    if (drop) {
        // Searching from the back drops the newest of several turns taken on this tick.
        for (size_t i = slots.size(); i-- > 0;) {
            if (slots[i].m_bUsed && slots[i].m_nTick == m_nClock) {
                slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    std::erase_if(slots, [](const TimelineSlot& s) { return !s.m_bUsed; });
}

// Runs NextActor's arithmetic ahead without touching the real gauges. With 600 in the gauge and a
// gain of 114, the first slot lands 4 ticks on (1056, leaving 56) and the next 9 ticks later
// (1082).
void Battle::BuildTimeline(int32_t drop) {
    const int32_t gFirst = m_lpFirst->GaugeGain(m_lpSecond->Current(STAT_SPEED));
    const int32_t gSecond = m_lpSecond->GaugeGain(m_lpFirst->Current(STAT_SPEED));
    ClearPendingSlots(*m_lpFirst, drop);
    ClearPendingSlots(*m_lpSecond, drop);

    BattleUnit& first = *m_lpFirst;
    int64_t g = first.m_nGauge;
    for (int32_t t = m_nClock; t < m_nLength; ++t) {
        if (t > m_nClock) {
            g += gFirst;
            if (g < 0) {
                g = 0;
                continue;
            }
        }
        if (g >= kTurnCost) {
            const int64_t n = g / kTurnCost;
            g -= kTurnCost * n;
            for (int64_t k = 0; k < n; ++k) first.m_vecSlot.push_back({t, 0});
        }
    }

    BattleUnit& second = *m_lpSecond;
    const bool waiting = SysData.m_bWaitForFirst && first.m_bActed == 0;
    int64_t h = second.m_nGauge;
    for (int32_t t = m_nClock; t < m_nLength; ++t) {
        if (t > m_nClock) {
            // While waiting, the second gains only after the tick of the first's opening turn, and
            // not at all if none is projected.
            const bool gains =
                !waiting || (!first.m_vecSlot.empty() && t > first.m_vecSlot[0].m_nTick);
            if (gains) h += gSecond;
            if (h < 0) {
                h = 0;
                continue;
            }
        }
        if (h >= kTurnCost) {
            const int64_t n = h / kTurnCost;
            h -= kTurnCost * n;
            for (int64_t k = 0; k < n; ++k) {
                // The second combatant's turn moves past every tick at which
                // the first one acts.
                int32_t tt = t;
                // One pass is enough because the slots are in rising tick order: with the first at
                // 5 and 6, a turn due at 5 moves to 7.
                for (const TimelineSlot& s : first.m_vecSlot)
                    if (s.m_nTick == tt) ++tt;
                if (tt < m_nLength) second.m_vecSlot.push_back({tt, 0});
            }
        }
    }
}

bool Battle::ShiftTime(int32_t n, BattleUnit& user) {
    const auto& slots = user.m_vecSlot;
    int64_t i = -1;
    for (size_t k = slots.size(); k-- > 0;) {
        if (slots[k].m_bUsed && slots[k].m_nTick == m_nClock) {
            i = static_cast<int64_t>(k);
            break;
        }
    }
    if (i < 0) {
        DebugErrorBoxF("%s", sjis::SJ("時間操作失敗！").c_str());
        return false;
    }
    // n counts turns in the user's own list, not ticks. With slots at 4, 13 and 22 and the user
    // acting at 13, n = -1 sets the clock to 4, while n = 2 runs past the list and sets it to
    // m_nLength, which NextActor reports as time up.
    const int64_t j = i + n;
    if (j < 0)
        m_nClock = 0;
    else if (j >= static_cast<int64_t>(slots.size()))
        m_nClock = m_nLength;
    else
        m_nClock = slots[static_cast<size_t>(j)].m_nTick;
    // The clock must already be moved here, as it decides which taken turns are forgotten. Pending
    // slots and gauges stay as they are.
    for (BattleUnit* unit : {m_lpFirst, m_lpSecond}) {
        std::erase_if(unit->m_vecSlot,
                      [this](const TimelineSlot& s) { return s.m_bUsed && s.m_nTick >= m_nClock; });
    }
    return true;
}
