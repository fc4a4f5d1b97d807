// The enemy map AI: each target kind and area, the fight, move and recover
// modes, position groups and the order of the rules, on maps written as text.
#include "play/stage/map_ai.h"

#include <gtest/gtest.h>

#include "play/stage/stage_ranges.h"
#include "tests/stage/text_board.h"
#include "tests/support/game_tables.h"

namespace {

constexpr int32_t kHealSkill = 1;
constexpr int32_t kFireSkill = 2;

MapAIRule Rule(int32_t range, int32_t target, int32_t mode, int32_t skill = 0, int32_t group = -1) {
    MapAIRule r;
    r.m_nRange = range;
    r.m_nTarget = target;
    r.m_nMode = mode;
    r.m_nSkill = skill;
    r.m_nPosGroup = group < 0 ? 0 : group;
    r.m_nPosGroupLink = group;
    return r;
}

void SetHp(Unit& u, int32_t current, int32_t max) {
    u.m_Stat[STAT_HP].m_nValue = current;
    u.m_Stat[STAT_HP].m_nBase = max;
}

class MapAi : public ::testing::Test {
protected:
    void SetUp() override {
        game_tables::SetClasses({1, 99});
        vecClass[1].m_nMove = 3;
        vecClass[1].m_bFlatMove = 0;
        vecClass[1].m_vecAttributeRate.assign(4, 100);
        game_tables::SetSkillCount(3);
        SkillData& heal = vecSkill[kHealSkill];
        heal.m_nEffectKind = SKILL_HEAL;
        heal.m_nTargetKind = SKILL_TARGET_OWN_SIDE;
        heal.m_nCost = 4;
        heal.m_nPower = 10;
        SkillData& fire = vecSkill[kFireSkill];
        fire.m_nEffectKind = SKILL_MAGIC_ATTACK;
        fire.m_nCost = 3;
        SysData.m_dAttackRate = 1.0;
        SysData.m_dDefenceRate = 1.0;
        m_groupOn.assign(101, 0);
        m_groupOn[0] = 1;
    }

    // The enemy '@' of the board with these rules chooses; allies and
    // enemies are listed by their letters in the order given.
    AiAction Choose(TextBoard& t, const std::string& allies, const std::string& enemies,
                    std::vector<MapAIRule> rules, const CheckedVector<PosGroup>& groups = {}) {
        EnemyUnit& me = Me(t);
        me.m_vecAIRule.assign(rules.begin(), rules.end());
        t.mover = MoverOf(me);
        m_allies.clear();
        m_enemies.clear();
        for (char c : allies) m_allies.push_back(&t[c]);
        for (char c : enemies) m_enemies.push_back(&t[c]);
        CalcMoveRange(t.board, t.mover, me.m_nX, me.m_nY, m_move);
        CalcAttackRange(t.board, t.mover, me.m_nX, me.m_nY, m_move, m_attack);
        CalcReach(t.board, me.m_nX, me.m_nY, true, m_reach);
        m_grids.Fit(t.board.Cells());
        MapAiContext ctx{t.board, m_groupOn, m_allies, m_enemies, groups, m_move, m_attack, m_reach, m_grids};
        ctx.noStepLimit = m_noStepLimit;
        ctx.actionEstimate = m_estimate;
        m_skillRow = -1;
        return ChooseAiAction(ctx, me, m_skillRow);
    }
    static EnemyUnit& Me(TextBoard& t) { return static_cast<EnemyUnit&>(t['@']); }
    static GridPoint Dest(TextBoard& t) { return {Me(t).m_nAiDestX, Me(t).m_nAiDestY}; }

    CheckedVector<int32_t> m_groupOn;
    std::vector<Unit*> m_allies, m_enemies;
    std::vector<int32_t> m_move, m_attack, m_reach;
    PathGrids m_grids;
    bool m_noStepLimit = false;
    double m_estimate = 1.0;
    int32_t m_skillRow = -1;
};

TEST_F(MapAi, NearestAllyInTheActionRangeIsFought) {
    TextBoard t = MakeBoard({"@.....a", "..b...."}, SIDE_ENEMY);
    const AiAction a = Choose(t, "ab", "@", {Rule(AI_RANGE_REACH, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT)});
    EXPECT_EQ(a.kind, AI_MODE_FIGHT);
    EXPECT_EQ(a.target, &t['b']);
    // Beside the target: of the two cells next to it the walk finds (1, 1) first.
    EXPECT_EQ(Dest(t), (GridPoint{1, 1}));
}

TEST_F(MapAi, NearestByPathNotByOffsets) {
    // b is two cells away across a wall, a three cells down the open side.
    TextBoard t = MakeBoard({"@#b", "...", "...", "a.."}, SIDE_ENEMY);
    const AiAction a = Choose(t, "ba", "@", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ALLY, AI_MODE_MOVE)});
    EXPECT_EQ(a.kind, AI_MODE_MOVE);
    EXPECT_EQ(a.target, nullptr);
    EXPECT_EQ(Dest(t), (GridPoint{0, 2}));
}

TEST_F(MapAi, EqualDistancesGoToTheFirstAlly) {
    TextBoard t = MakeBoard({"a.@.b"}, SIDE_ENEMY);
    EXPECT_EQ(Choose(t, "ba", "@", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT)}).target, &t['b']);
    EXPECT_EQ(Choose(t, "ab", "@", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ALLY, AI_MODE_FIGHT)}).target, &t['a']);
}

TEST_F(MapAi, AFightOutOfReachFailsAndALaterRuleMoves) {
    // The weakest (c) is far away: the fight fails; the enemy still moves by
    // the next rule, toward the nearest (a).
    TextBoard t = MakeBoard({"..a.@.......c"}, SIDE_ENEMY);
    SetHp(t['a'], 40, 40);
    SetHp(t['c'], 5, 40);
    const AiAction a = Choose(t, "ac", "@",
                              {Rule(AI_RANGE_MAP, AI_TARGET_WEAKEST_ALLY, AI_MODE_FIGHT),
                               Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ALLY, AI_MODE_MOVE)});
    EXPECT_EQ(a.kind, AI_MODE_MOVE);
    EXPECT_EQ(Dest(t), (GridPoint{3, 0}));
}

TEST_F(MapAi, ScoresOfTheTargetKinds) {
    struct Case {
        const char* name;
        MapAIRule rule;
        double estimate;
        char expected;
    };
    // a: defence 10, HP 30; b: defence 0, HP 45, the leader; the enemy's
    // attack and magic 20 against a's resistance 0 and b's 15.
    const Case cases[] = {
        {"weapon, estimate 2: 2x20-45 beats 2x10-30", Rule(AI_RANGE_MAP, AI_TARGET_WEAPON_BEST_ALLY, AI_MODE_FIGHT), 2.0, 'b'},
        {"weapon, estimate 1: 10-30 beats 20-45", Rule(AI_RANGE_MAP, AI_TARGET_WEAPON_BEST_ALLY, AI_MODE_FIGHT), 1.0, 'a'},
        {"magic: 20-30 beats 5-45", Rule(AI_RANGE_MAP, AI_TARGET_MAGIC_BEST_ALLY, AI_MODE_FIGHT), 1.0, 'a'},
        {"weakest", Rule(AI_RANGE_MAP, AI_TARGET_WEAKEST_ALLY, AI_MODE_FIGHT), 1.0, 'a'},
        {"leader", Rule(AI_RANGE_MAP, AI_TARGET_LEADER, AI_MODE_FIGHT), 1.0, 'b'},
    };
    for (const Case& c : cases) {
        TextBoard t = MakeBoard({"a@b"}, SIDE_ENEMY);
        EnemyUnit& me = Me(t);
        me.m_Stat[STAT_ATTACK].m_nValue = 20;
        me.m_Stat[STAT_MAGIC].m_nValue = 20;
        me.m_Stat[STAT_SP].m_nValue = 10;
        ActionEntry fire;
        fire.m_nKind = ACTION_SKILL;
        fire.m_nSkill = kFireSkill;
        me.m_vecAction = {fire};
        t['a'].m_Stat[STAT_DEFENCE].m_nValue = 10;
        t['b'].m_Stat[STAT_RESISTANCE].m_nValue = 15;
        SetHp(t['a'], 30, 30);
        SetHp(t['b'], 45, 45);
        t['b'].m_bLeader = 1;
        m_estimate = c.estimate;
        const AiAction a = Choose(t, "ab", "@", {c.rule});
        EXPECT_EQ(a.kind, AI_MODE_FIGHT) << c.name;
        EXPECT_EQ(a.target, &t[c.expected]) << c.name;
    }
}

TEST_F(MapAi, MagicNeedsAMagicActionTheEnemyCanPay) {
    TextBoard t = MakeBoard({"a@b"}, SIDE_ENEMY);
    ActionEntry fire;
    fire.m_nKind = ACTION_SKILL;
    fire.m_nSkill = kFireSkill;
    Me(t).m_vecAction = {fire};
    Me(t).m_Stat[STAT_SP].m_nValue = 2;  // the fire costs 3
    const AiAction a = Choose(t, "ab", "@", {Rule(AI_RANGE_MAP, AI_TARGET_MAGIC_BEST_ALLY, AI_MODE_FIGHT)});
    EXPECT_EQ(a.target, nullptr);
    EXPECT_EQ(Dest(t), (GridPoint{1, 0}));
}

class MapAiRecover : public MapAi {
protected:
    // '@' holds the heal in slot 2 with SP 10; B lost 5 HP, C lost 10.
    TextBoard Board() {
        TextBoard t = MakeBoard({"B@C"}, SIDE_ENEMY);
        EnemyUnit& me = Me(t);
        me.m_vecSkill.assign(3, SkillSlot{});
        me.m_vecSkill[2].m_nSkill = kHealSkill;
        me.m_Stat[STAT_SP] = StatBlock{};
        me.m_Stat[STAT_SP].m_nValue = 10;
        me.m_Stat[STAT_SP].m_nBase = 10;
        SetHp(me, 20, 20);
        SetHp(t['B'], 15, 20);
        SetHp(t['C'], 10, 20);
        return t;
    }
};

TEST_F(MapAiRecover, TheMostHurtComradeIsHealedWithTheRulesSkill) {
    TextBoard t = Board();
    const AiAction a = Choose(t, "", "@BC", {Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_MOST_HURT_ENEMY, AI_MODE_HEAL, kHealSkill)});
    EXPECT_EQ(a.kind, AI_MODE_HEAL);
    EXPECT_EQ(a.target, &t['C']);
    EXPECT_EQ(m_skillRow, 2);
}

TEST_F(MapAiRecover, ARuleWhoseSkillIsMissingOrTooDearIsSkipped) {
    {
        TextBoard t = Board();
        Me(t).m_vecSkill[2].m_nSkill = 0;
        const AiAction a = Choose(t, "", "@BC",
                                  {Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_MOST_HURT_ENEMY, AI_MODE_HEAL, kHealSkill),
                                   Rule(AI_RANGE_MAP, AI_TARGET_SELF, AI_MODE_MOVE)});
        EXPECT_EQ(a.kind, AI_MODE_MOVE);
        EXPECT_EQ(m_skillRow, -1);
    }
    {
        TextBoard t = Board();
        Me(t).m_Stat[STAT_SP].m_nValue = 3;
        const AiAction a = Choose(t, "", "@BC", {Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_MOST_HURT_ENEMY, AI_MODE_HEAL, kHealSkill)});
        EXPECT_EQ(a.kind, AI_MODE_MOVE);
        EXPECT_EQ(a.target, nullptr);
        EXPECT_EQ(Dest(t), (GridPoint{1, 0}));
    }
}

TEST_F(MapAiRecover, ItselfAndTheNearestComrade) {
    TextBoard t = Board();
    SetHp(Me(t), 12, 20);
    AiAction a = Choose(t, "", "@BC", {Rule(AI_RANGE_NEIGHBOURS, AI_TARGET_SELF, AI_MODE_HEAL, kHealSkill)});
    EXPECT_EQ(a.target, &t['@']);
    // Nearest comrade: both one cell away; B comes first in the list.
    a = Choose(t, "", "C@B", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ENEMY, AI_MODE_HEAL, kHealSkill)});
    EXPECT_EQ(a.target, &t['C']);
    // A comrade at full health is no heal target: the rule fails.
    SetHp(t['C'], 20, 20);
    a = Choose(t, "", "C@B", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_ENEMY, AI_MODE_HEAL, kHealSkill)});
    EXPECT_EQ(a.target, nullptr);
    EXPECT_EQ(a.kind, AI_MODE_MOVE);
}

TEST_F(MapAi, PositionGroups) {
    CheckedVector<PosGroup> groups(3);
    groups[1].m_vecPoint = {{9, 0}, {0, 4}};
    {
        TextBoard t = MakeBoard({"@.........", "..........", "..........", "..........", ".........."}, SIDE_ENEMY);
        const AiAction a = Choose(t, "", "@", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, 0, 1)}, groups);
        EXPECT_EQ(a.kind, AI_MODE_MOVE);
        EXPECT_EQ(Dest(t), (GridPoint{0, 3}));
    }
    {
        // Range 1: only points inside the move range; (0, 4) is 4 away.
        TextBoard t = MakeBoard({"@.........", "..........", "..........", "..........", ".........."}, SIDE_ENEMY);
        const AiAction a = Choose(t, "", "@",
                                  {Rule(AI_RANGE_REACH, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, 0, 1),
                                   Rule(AI_RANGE_MAP, AI_TARGET_SELF, AI_MODE_FIGHT)},
                                  groups);
        EXPECT_EQ(a.target, nullptr);
        EXPECT_EQ(Dest(t), (GridPoint{0, 0}));
    }
    for (int32_t link : {-1, 2}) {  // an unlinked group, an empty one
        TextBoard t = MakeBoard({"@..", "..."}, SIDE_ENEMY);
        Choose(t, "", "@", {Rule(AI_RANGE_MAP, AI_TARGET_NEAREST_POINT, AI_MODE_MOVE, 0, link)}, groups);
        EXPECT_EQ(Dest(t), (GridPoint{0, 0})) << link;
    }
}

TEST_F(MapAi, WithoutRulesOrTargetsTheEnemyStays) {
    TextBoard t = MakeBoard({"...", ".@.", "..."}, SIDE_ENEMY);
    Me(t).m_nAiDestX = 7;
    AiAction a = Choose(t, "", "@", {});
    EXPECT_EQ(a.kind, AI_MODE_MOVE);
    EXPECT_EQ(a.target, nullptr);
    EXPECT_EQ(Dest(t), (GridPoint{1, 1}));
    // A rule of a kind beyond 8 is skipped.
    a = Choose(t, "", "@", {Rule(AI_RANGE_MAP, 9, AI_MODE_MOVE)});
    EXPECT_EQ(Dest(t), (GridPoint{1, 1}));
}

TEST_F(MapAi, ARuleWithoutAnyCellToGoToKeepsTheDestinationBefore) {
    // The ally stands beyond water no path crosses: the move field is 1000000
    // everywhere, so the destination stays what it was.
    TextBoard t = MakeBoard({"@..#a"}, SIDE_ENEMY);
    Me(t).m_nAiDestX = 2;
    Me(t).m_nAiDestY = 0;
    m_noStepLimit = true;
    const AiAction a = Choose(t, "a", "@", {Rule(AI_RANGE_MAP, AI_TARGET_WEAKEST_ALLY, AI_MODE_MOVE)});
    EXPECT_EQ(a.kind, AI_MODE_MOVE);
    EXPECT_EQ(Dest(t), (GridPoint{2, 0}));
}

TEST_F(MapAi, ThePerStepLimitLeadsThroughTheApproachCell) {
    // Swamp (9) around the ally: the enemy heads for the cell of its region
    // nearest to the ally.
    TextBoard t = MakeBoard({"@....9a", ".....99"}, SIDE_ENEMY);
    Choose(t, "a", "@", {Rule(AI_RANGE_MAP, AI_TARGET_WEAKEST_ALLY, AI_MODE_MOVE)});
    EXPECT_EQ(Dest(t), (GridPoint{3, 0}));
    m_noStepLimit = true;
    Choose(t, "a", "@", {Rule(AI_RANGE_MAP, AI_TARGET_WEAKEST_ALLY, AI_MODE_MOVE)});
    EXPECT_EQ(Dest(t), (GridPoint{3, 0}));
}

}  // namespace
