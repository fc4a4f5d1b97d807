/*
 * Works out the results of event commands from the data passed in, without drawing or waiting.
 * Parameters are read through ActParam, so a list that is too short acts as if filled with zeros.
 * Scopes, groups and item numbers that do not fit lead to no change or an empty result rather than
 * an error.
 */
#include "play/stage/event_command_rules.h"

#include "engine/util/game_math.h"
#include "play/command_effects.h"

namespace {

void ChangeLand(StageData& stage, int32_t x, int32_t y, int32_t from, int32_t to) {
    int32_t& land = stage.m_vecCell[stage.CellIndex(x, y)];
    if (from == -1 || land == from) land = to;
}

}  // namespace

int32_t ActParam(const EventAct& act, int32_t i) {
    return act.m_nValParam.InRange(i) ? act.m_nValParam[i] : 0;
}

std::optional<GridPoint> CursorMoveTarget(const EventAct& act, const MapEvent& event,
                                          const Unit* presentLeader, const StageData& stage) {
    switch (ActParam(act, 0)) {
        case CURSOR_THIS_EVENT:
            return GridPoint{event.m_nX, event.m_nY};
        case CURSOR_LEADER:
            // No target is different from cell (0, 0): the caller leaves the cursor where it is.
            if (!presentLeader) return std::nullopt;
            return GridPoint{presentLeader->m_nX, presentLeader->m_nY};
        case CURSOR_POS_GROUP: {
            const int32_t group = ActParam(act, 1);
            if (!stage.m_vecPosGroup.InRange(group)) return std::nullopt;
            const PosGroup& g = stage.m_vecPosGroup[group];
            return GridPoint{g.m_nX, g.m_nY};
        }
        case CURSOR_COORDS:
            return GridPoint{ActParam(act, 2), ActParam(act, 3)};
        default:
            return std::nullopt;
    }
}

void ChangeMapChips(StageData& stage, const EventAct& act, const MapEvent& event) {
    const int32_t from = ActParam(act, 1);
    const int32_t to = ActParam(act, 2);
    switch (ActParam(act, 0)) {
        case AREA_WHOLE_MAP:
            // Each cell is visited once, so changing 3 to 7 cannot affect a cell twice.
            for (int32_t y = 0; y < stage.m_nHeight; ++y)
                for (int32_t x = 0; x < stage.m_nWidth; ++x) ChangeLand(stage, x, y, from, to);
            break;
        case AREA_EVENT_CELL:
            ChangeLand(stage, event.m_nX, event.m_nY, from, to);
            break;
        case AREA_POS_GROUP: {
            const int32_t group = ActParam(act, 3);
            if (!stage.m_vecPosGroup.InRange(group)) break;
            for (const GridPoint& p : stage.m_vecPosGroup[group].m_vecPoint)
                ChangeLand(stage, p.x, p.y, from, to);
            break;
        }
        default:
            break;
    }
}

void ChangeTargetStat(Unit& target, int32_t stat, int32_t value, bool percent) {
    // Checked before stat is used as an index, since it comes straight from the command.
    if (stat != STAT_HP && stat != STAT_SP) return;
    StatBlock& block = target.m_Stat[stat];
    const int32_t amount = percent ? PercentOf(block.m_nBase, value) : value;
    // The percentage is taken of m_nBase, not of the current value. With a base of 200 and HP at
    // 80, -50 percent takes 100 and HP stops at 1; SP in the same case stops at 0.
    AddClamp(block.m_nValue, amount, stat == STAT_HP ? 1 : 0, block.m_nBase);
}

bool WaitIsOver(int32_t length, int32_t counter, double fpsScale) {
    // The scaled length is not rounded. 45 frames at a scale of 0.5 make 22.5, so the wait goes on
    // at counter 22 and is over at 23. A length of 0 or less is over at once.
    return !(length * fpsScale > counter);
}

ItemSlotList ShopGoods(const EventAct& act, int32_t itemCount) {
    ItemSlotList goods;
    for (const ShopItem& s : act.m_vecShopItem) {
        // With an itemCount of 10, items 1 to 9 pass. Repeated items are kept as separate entries.
        if (s.m_nItem < 1 || s.m_nItem >= itemCount) continue;
        ItemSlot slot;
        slot.m_nItem = s.m_nItem;
        slot.m_nCount = 99;
        goods.push_back(slot);
    }
    return goods;
}
