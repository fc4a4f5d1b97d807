/*
 * Checks how action entries and map rules are written, read back, reset and repaired. The byte
 * streams are built by hand with Le32 or taken from a RecordWriter, then read through a
 * RecordReader at DATA_VERSION. Validate depends on the shared skill count, so the tests that call
 * it set that count first. A list read must replace the old contents completely or, on failure,
 * leave them alone.
 */
#include "data/ai_records.h"

#include <gtest/gtest.h>

#include "tests/support/game_tables.h"
#include "tests/support/old_version.h"

namespace {

// Priority, weight, skill and conditions all differ from what Reset gives, so a value left over
// from this entry shows up in the tests. The second condition differs from the first in its
// parameter.
ActionEntry EntryWithTwoConditions() {
    ActionEntry e;
    e.Reset();
    e.m_nKind = ACTION_SKILL;
    e.m_nSkill = 3;
    e.m_nPriority = 2;
    e.m_nWeight = 7;
    ActionCondition c;
    c.m_nSide = 1;
    c.m_nParam = COND_LEVEL;
    c.m_nValue = 50;
    c.m_nCompare = 3;
    c.m_bPercent = 1;
    e.m_vecCondition = {c, c};
    e.m_vecCondition[1].m_nParam = 0;
    return e;
}

TEST(AIRecords, StoredSizesAndRoundTrip) {
    ActionEntry e = EntryWithTwoConditions();
    RecordWriter w;
    e.Write(w);
    // Seven 32-bit values for the entry and seven for each of the two conditions: 21 * 4 = 84
    // bytes.
    EXPECT_EQ(w.Data().size(), 84u);
    // A block starts with the number of values in it: 4 precedes kind, skill, priority and weight,
    // and 0 marks an empty block. The next 2 counts the conditions, and the first of them follows
    // with its own block of 5 and an empty one.
    std::vector<uint8_t> expectedHead = Le32({4, ACTION_SKILL, 3, 2, 7, 0, 2, 5, 1, COND_LEVEL, 50, 3, 1, 0});
    EXPECT_EQ(std::vector<uint8_t>(w.Data().begin(), w.Data().begin() + 56), expectedHead);
    ActionEntry back;
    RecordReader r(w.Data(), DATA_VERSION);
    back.Read(r);
    ASSERT_FALSE(r.Failed());
    RecordWriter again;
    back.Write(again);
    EXPECT_EQ(again.Data(), w.Data());

    MapAIRule rule;
    rule.m_nRange = AI_RANGE_REACH;
    rule.m_nTarget = AI_TARGET_NEAREST_POINT;
    rule.m_nMode = AI_MODE_HEAL;
    rule.m_nSkill = 4;
    rule.m_nPosGroup = 2;
    RecordWriter rw;
    rule.Write(rw);
    EXPECT_EQ(rw.Data(), Le32({5, 1, 8, 2, 4, 2, 0}));
    MapAIRule ruleBack;
    RecordReader rr(rw.Data(), DATA_VERSION);
    ruleBack.Read(rr);
    EXPECT_EQ(ruleBack.m_nPosGroup, 2);
    // The stream carries no value for this field, so it must hold its default after the read.
    EXPECT_EQ(ruleBack.m_nPosGroupLink, -1);
}

TEST(AIRecords, ResetGivesTheAttackEntry) {
    ActionEntry e = EntryWithTwoConditions();
    e.Reset();
    EXPECT_EQ(e.m_nKind, ACTION_ATTACK);
    EXPECT_EQ(e.m_nSkill, 1);
    EXPECT_EQ(e.m_nPriority, 1);
    EXPECT_EQ(e.m_nWeight, 10);
    EXPECT_TRUE(e.m_vecCondition.empty());
}

TEST(AIRecords, ActionSkillsOutsideTheSkillTableBecomeZero) {
    // With 40 skills the valid numbers are 0 to 39. Only the skill and quick kinds are checked
    // against them, so 500 survives for an attack and for kind 7.
    game_tables::SetSkillCount(40);
    struct {
        int32_t kind, skill, expected;
    } cases[] = {{ACTION_ATTACK, 500, 500}, {ACTION_SKILL, 500, 0}, {ACTION_QUICK, 40, 0},
                 {ACTION_SKILL, 39, 39},    {ACTION_QUICK, -1, 0},  {7, 500, 500}};
    for (const auto& c : cases) {
        ActionEntry e;
        e.Reset();
        e.m_nKind = c.kind;
        e.m_nSkill = c.skill;
        e.Validate();
        EXPECT_EQ(e.m_nSkill, c.expected) << c.kind << " " << c.skill;
    }
}

TEST(AIRecords, MapRuleRepairs) {
    game_tables::SetSkillCount(40);
    struct {
        int32_t skill, group, groups, expectedSkill, expectedGroup;
    } cases[] = {{4, -1, 3, 4, 0}, {4, 7, 3, 4, 0}, {4, 2, 3, 4, 2}, {4, 3, 3, 4, 0},
                 {40, 1, 3, 0, 1}, {-5, 0, 0, 0, 0}, {39, 1, 0, 39, 0}};
    for (const auto& c : cases) {
        MapAIRule rule;
        rule.m_nSkill = c.skill;
        rule.m_nPosGroup = c.group;
        rule.Validate(c.groups);
        EXPECT_EQ(rule.m_nSkill, c.expectedSkill) << c.skill << " " << c.group << " " << c.groups;
        EXPECT_EQ(rule.m_nPosGroup, c.expectedGroup) << c.skill << " " << c.group << " " << c.groups;
    }
}

TEST(AIRecords, EveryEntryOfAListStartsFromTheDefaults) {
    // Two entries that store only their kind and skill (two blocks).
    std::vector<uint8_t> stream = Le32({2, 2, ACTION_SKILL, 5, 0, 0, 2, ACTION_QUICK, 6, 0, 0});
    // Starts longer than the stream's list and filled with other values, so the read has to shrink
    // it and may not reuse old priorities, weights or conditions.
    CheckedVector<ActionEntry> list(3, EntryWithTwoConditions());
    RecordReader r(stream, DATA_VERSION);
    ASSERT_TRUE(ReadActionEntries(r, list));
    ASSERT_EQ(list.size(), 2u);
    for (const auto& e : list) {
        EXPECT_EQ(e.m_nPriority, 1);
        EXPECT_EQ(e.m_nWeight, 10);
        EXPECT_TRUE(e.m_vecCondition.empty());
    }
    EXPECT_EQ(list[1].m_nSkill, 6);
}

TEST(AIRecords, TruncatedListsFailAndKeepTheList) {
    CheckedVector<ActionEntry> source = {EntryWithTwoConditions(), EntryWithTwoConditions()};
    RecordWriter w;
    WriteRecordList(w, source);
    CheckedVector<ActionEntry> list(1);
    list[0].Reset();
    // Cuts the stream after each whole 32-bit value, including the empty stream and the point
    // where the first entry is complete.
    for (size_t cut = 0; cut < w.Data().size(); cut += 4) {
        std::vector<uint8_t> part(w.Data().begin(), w.Data().begin() + static_cast<long>(cut));
        RecordReader r(part, DATA_VERSION);
        EXPECT_FALSE(ReadActionEntries(r, list)) << cut;
        ASSERT_EQ(list.size(), 1u);
        // The source entries weigh 7, so a 10 here shows that nothing of a partial read reached
        // the list.
        EXPECT_EQ(list[0].m_nWeight, 10);
    }
    CheckedVector<MapAIRule> rules;
    // The count promises 1000 rules but only two values follow, so the read must fail.
    std::vector<uint8_t> tooMany = Le32({1000, 5, 0});
    RecordReader r(tooMany, DATA_VERSION);
    EXPECT_FALSE(ReadMapAIRules(r, rules));
}

}  // namespace
