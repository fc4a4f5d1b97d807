/*
 * Builds each record from the bottom up: a function writes the record's base stream with
 * BaseStreamAs, then its child lists, and returns the bytes for its caller to append. Events nest
 * as event, page and act, and StageAs joins them with the stage's other lists. The same version
 * has to be passed all the way down, since it picks the registered members, the lists present and
 * their order.
 */
#pragma once
// Event records and stage files laid out as an older data version holds
// them, written raw: no normaliser or repair runs, so a test can store the
// ids and values an old file had.

#include <vector>

#include "data/stage_data.h"
#include "tests/support/old_version.h"

inline std::vector<uint8_t> EventActAs(EventAct& act, int version) {
    std::vector<uint8_t> out = BaseStreamAs(act, version);
    RecordWriter values;
    // WriteIntList fills a RecordWriter, not a byte vector, so the values get a writer of their
    // own and its bytes are appended.
    WriteIntList(values, act.m_nValParam);
    Append(out, values.Data());
    Append(out, Le32({static_cast<int32_t>(act.m_vecStrParam.size())}));
    for (auto& s : act.m_vecStrParam) Append(out, BaseStreamAs(s, version));
    // Below 84 the act ends after its strings, without even a zero count; four extra bytes here
    // would shift everything that follows.
    if (version >= 84) {
        Append(out, Le32({static_cast<int32_t>(act.m_vecShopItem.size())}));
        for (auto& item : act.m_vecShopItem) Append(out, BaseStreamAs(item, version));
    }
    return out;
}

inline std::vector<uint8_t> EventPageAs(EventPage& page, int version) {
    std::vector<uint8_t> out = BaseStreamAs(page, version);
    // A page without acts still writes its count, as four zero bytes.
    Append(out, Le32({static_cast<int32_t>(page.m_vecAct.size())}));
    for (auto& act : page.m_vecAct) Append(out, EventActAs(act, version));
    return out;
}

inline std::vector<uint8_t> MapEventAs(MapEvent& ev, int version) {
    std::vector<uint8_t> out = BaseStreamAs(ev, version);
    Append(out, Le32({static_cast<int32_t>(ev.m_vecPage.size())}));
    for (auto& page : ev.m_vecPage) Append(out, EventPageAs(page, version));
    return out;
}

inline std::vector<uint8_t> MapEventsAs(CheckedVector<MapEvent>& list, int version) {
    std::vector<uint8_t> out = Le32({static_cast<int32_t>(list.size())});
    for (auto& ev : list) Append(out, MapEventAs(ev, version));
    return out;
}

// The stage's lists in the order of that version's files.
inline std::vector<uint8_t> StageAs(StageData& stage, int version) {
    std::vector<uint8_t> out = BaseStreamAs(stage, version);
    RecordWriter cells;
    WriteIntList(cells, stage.m_vecCell);
    Append(out, cells.Data());
    // These lambdas write nothing until called, so the branch on version below alone sets the
    // order of the lists.
    auto groups = [&] {
        Append(out, Le32({static_cast<int32_t>(stage.m_vecPosGroup.size())}));
        for (auto& g : stage.m_vecPosGroup) {
            Append(out, BaseStreamAs(g, version));
            Append(out, Le32({static_cast<int32_t>(g.m_vecPoint.size())}));
            // A point is two bare 32-bit values, eight bytes, with no base stream of its own.
            for (const auto& p : g.m_vecPoint) Append(out, Le32({p.x, p.y}));
        }
    };
    auto placements = [&] {
        Append(out, Le32({static_cast<int32_t>(stage.m_vecPlacement.size())}));
        for (auto& p : stage.m_vecPlacement) {
            Append(out, BaseStreamAs(p, version));
            // Each placement's rules follow it directly, before the next placement starts.
            Append(out, Le32({static_cast<int32_t>(p.m_vecAIRule.size())}));
            for (auto& rule : p.m_vecAIRule) Append(out, BaseStreamAs(rule, version));
        }
    };
    auto conditions = [&](CheckedVector<StageCondition>& list) {
        Append(out, Le32({static_cast<int32_t>(list.size())}));
        for (auto& c : list) Append(out, BaseStreamAs(c, version));
    };
    // From 102 on the position groups lead; before that they stand between the events and the
    // conditions.
    if (version >= 102) {
        groups();
        placements();
        Append(out, MapEventsAs(stage.m_vecMapEvent, version));
        Append(out, MapEventsAs(stage.m_vecSpareEvent, version));
        conditions(stage.m_vecWinCond);
        conditions(stage.m_vecLoseCond);
        conditions(stage.m_vecOtherCond);
    } else {
        placements();
        Append(out, MapEventsAs(stage.m_vecMapEvent, version));
        Append(out, MapEventsAs(stage.m_vecSpareEvent, version));
        groups();
        conditions(stage.m_vecWinCond);
        conditions(stage.m_vecLoseCond);
        // Version 77 writes two condition lists and 78 writes three; below 78 the third is left
        // out, not written as empty.
        if (version >= 78) conditions(stage.m_vecOtherCond);
    }
    return out;
}

inline std::vector<uint8_t> StageFileAs(StageData& stage, int version) {
    return SingleRecordFile(version, StageAs(stage, version));
}
