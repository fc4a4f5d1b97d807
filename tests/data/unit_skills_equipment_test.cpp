/*
 * Checks how a unit learns and finds skills, wears items, derives its stats, gains experience and
 * is priced, all against small global tables. The fixture rebuilds the item, class and skill
 * tables and an empty bag before each test, and a test then changes single records to set up its
 * case. Items move between the bag in Play and the unit's weapon and armour slots. Equip and
 * Unequip recompute the stats themselves, whereas a test that writes a worn slot or a base value
 * directly has to call Recompute to see the effect.
 */
#include <gtest/gtest.h>

#include "data/globals.h"
#include "tests/support/game_tables.h"

namespace {

ItemSlot Slot(int32_t item, int32_t count) {
    ItemSlot s;
    s.m_nItem = item;
    s.m_nCount = count;
    return s;
}

LearnableSkill Learn(int32_t skill, int32_t level) {
    LearnableSkill l;
    l.m_nSkill = skill;
    l.m_nLevel = level;
    return l;
}

// Gives the skill numbers in slot order, with 0 for an empty slot, so one comparison pins where a
// skill landed as well as which skills are known.
std::vector<int32_t> Skills(const Unit& u) {
    std::vector<int32_t> out;
    for (const auto& s : u.m_vecSkill) out.push_back(s.m_nSkill);
    return out;
}

// Items: 1 and 9 weapons (9: こうげき +50 %, hit 75), 2 armour (まもり +4),
// 3 medicine, 4 a weapon with a stack limit of 2. Skills 0..5; skill 4 heals.
class UnitSkillsAndEquipment : public testing::Test {
protected:
    void SetUp() override {
        game_tables::SetListSizes(2, 2, 2);
        // The position in this list is the item number, so the records changed below have to agree
        // with the kind given here.
        game_tables::SetItems({ITEM_MEDICINE, ITEM_WEAPON, ITEM_ARMOUR, ITEM_MEDICINE, ITEM_WEAPON, ITEM_TREASURE,
                               ITEM_MEDICINE, ITEM_MEDICINE, ITEM_MEDICINE, ITEM_WEAPON});
        vecItem[9].m_bPercent = 1;
        vecItem[9].m_nValue[STAT_ATTACK] = 50;
        vecItem[9].m_nHit = 75;
        vecItem[2].m_nValue[STAT_DEFENCE] = 4;
        vecItem[4].m_nStackMax = 2;
        game_tables::SetClasses({10, 10});
        game_tables::SetSkillCount(6);
        vecSkill[4].m_nEffectKind = SKILL_HEAL;
        // Play is global: without a fresh one, counts left by one test would leak into the next.
        // The bag gets one empty slot per item record.
        Play = PlayData();
        Play.m_vecItemBag.assign(vecItem.size(), ItemSlot{});
    }

    // Four empty skill slots and known bases. Recompute derives the current values, which the
    // tests read, from those bases. Inside the fixture this name hides the type Unit, so Unit()
    // yields a FriendUnit.
    static FriendUnit Unit() {
        FriendUnit u;
        u.m_vecSkill.resize(4);
        u.m_Stat[STAT_ATTACK].m_nBase = 30;
        u.m_Stat[STAT_DEFENCE].m_nBase = 10;
        u.m_Stat[STAT_HP].m_nBase = 50;
        u.Recompute();
        return u;
    }
};

// LearnSkill returns 1 when it fills a slot. It returns 0 for skill 0, which stands for no skill,
// and for a skill already known.
TEST_F(UnitSkillsAndEquipment, LearningSkills) {
    FriendUnit u = Unit();
    EXPECT_EQ(u.LearnSkill(0), 0);
    EXPECT_EQ(u.LearnSkill(3), 1);
    EXPECT_EQ(u.LearnSkill(3), 0);
    EXPECT_EQ(u.LearnSkill(5), 1);
    // Clearing skill 3 leaves a gap in front of skill 5, so the next skill has to go into slot 0
    // and not behind the last used slot.
    u.m_vecSkill[0].m_nSkill = 0;
    EXPECT_EQ(u.LearnSkill(2), 1);  // the first empty slot
    EXPECT_EQ(Skills(u), (std::vector<int32_t>{2, 5, 0, 0}));
    EXPECT_EQ(u.CountSkills(), 2);

    // Taken in list order at level 2: 0 is no skill, 4 goes to slot 2, 5 is known, 1 waits for
    // level 9, 3 goes to slot 3, and the second 4 is known by then.
    u.m_vecLearnable = {Learn(0, 1), Learn(4, 1), Learn(5, 2), Learn(1, 9), Learn(3, 2), Learn(4, 2)};
    u.LearnSkillsUpTo(2);
    EXPECT_EQ(Skills(u), (std::vector<int32_t>{2, 5, 4, 3}));
    // Skill 0 and every entry up to the level leave the list, learnt or not.
    ASSERT_EQ(u.m_vecLearnable.size(), 1u);
    EXPECT_EQ(u.m_vecLearnable[0].m_nSkill, 1);

    // No empty slot: the skill is lost with its entry.
    u.m_vecLearnable = {Learn(1, 3)};
    u.LearnSkillsUpTo(5);
    EXPECT_EQ(Skills(u), (std::vector<int32_t>{2, 5, 4, 3}));
    EXPECT_TRUE(u.m_vecLearnable.empty());
}

// Both look-ups return a slot index, so 0 means either a match in slot 0 or no match at all. A
// caller that must tell these apart has to look at slot 0 itself.
TEST_F(UnitSkillsAndEquipment, SkillLookUpsAnswerZeroForNone) {
    FriendUnit u = Unit();
    u.m_vecSkill[0].m_nSkill = 2;
    u.m_vecSkill[2].m_nSkill = 4;
    EXPECT_EQ(u.FindSkillSlot(4), 2);
    EXPECT_EQ(u.FindSkillSlot(2), 0);
    EXPECT_EQ(u.FindSkillSlot(5), 0);  // none: the same answer as slot 0
    EXPECT_EQ(u.FindSkillSlotByKind(SKILL_HEAL), 2);
    EXPECT_EQ(u.FindSkillSlotByKind(SKILL_LAND), 0);
    // An empty slot reads skill record 0, a weapon attack.
    vecSkill[2].m_nEffectKind = SKILL_GUARD;
    EXPECT_EQ(u.FindSkillSlotByKind(SKILL_WEAPON_ATTACK), 1);
}

TEST_F(UnitSkillsAndEquipment, EquipAndUnequipThroughTheBag) {
    FriendUnit u = Unit();
    Play.AddItem(9, 2);
    Play.AddItem(1, 1);
    u.m_Stat[STAT_HP].m_nValue = 5;
    // The source offers two, yet one is worn and one leaves the bag, whose count drops from 2 to
    // 1. Attack becomes 30 + 50 % of 30 = 45.
    ASSERT_EQ(u.Equip(0, Slot(9, 2)), 1);
    EXPECT_EQ(u.m_Weapon.m_nItem, 9);
    EXPECT_EQ(u.m_Weapon.m_nCount, 1);
    EXPECT_EQ(Play.GetItemCount(9), 1);
    EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 45);
    EXPECT_EQ(u.m_Stat[STAT_HP].m_nValue, 50);  // every recomputation restores HP
    EXPECT_EQ(u.GetWeaponHitRate(), 75);

    // A swap puts the worn one back.
    ASSERT_EQ(u.Equip(0, Slot(1, 1)), 1);
    EXPECT_EQ(Play.GetItemCount(9), 2);
    EXPECT_EQ(Play.GetItemCount(1), 0);
    EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 30);

    // An empty source takes the worn item off.
    ASSERT_EQ(u.Equip(0, ItemSlot{}), 1);
    EXPECT_EQ(u.m_Weapon.m_nItem, 0);
    EXPECT_EQ(u.m_Weapon.m_nCount, 0);
    EXPECT_EQ(Play.GetItemCount(1), 1);
    EXPECT_EQ(u.GetWeaponHitRate(), 90);

    Play.AddItem(2, 1);
    ASSERT_EQ(u.Equip(1, Slot(2, 1)), 1);
    EXPECT_EQ(u.m_Stat[STAT_DEFENCE].m_nValue, 14);
    ASSERT_EQ(u.Unequip(1), 1);
    EXPECT_EQ(u.m_Armour.m_nItem, 0);
    EXPECT_EQ(Play.GetItemCount(2), 1);
    EXPECT_EQ(u.m_Stat[STAT_DEFENCE].m_nValue, 10);
    EXPECT_EQ(u.Unequip(1), 1);  // nothing worn: nothing to give back
    // Taking off an empty slot must not put item 0 into the bag.
    EXPECT_EQ(Play.GetItemCount(0), 0);
}

// A refusal returns 0 and leaves the worn items and the bag as they were. The first table fails on
// giving back the worn item, the second on the new item or the slot number.
TEST_F(UnitSkillsAndEquipment, EquipRefusesWithoutChangingAnything) {
    FriendUnit u = Unit();
    u.m_Weapon = Slot(4, 1);
    Play.AddItem(4, 2);  // held at its stack limit of 2
    Play.AddItem(1, 1);
    Play.AddItem(2, 1);
    Play.AddItem(3, 1);
    const std::vector<uint8_t> bag = [] {
        // Saving a copy keeps the comparison independent of anything that saving does to the
        // object.
        PlayData copy = Play;
        return copy.SaveToBytes();
    }();
    struct {
        const char* what;
        int32_t slot;
        ItemSlot from;
    } const cases[] = {
        {"the worn item cannot go back", 0, Slot(1, 1)},
        {"nor when taking it off", 0, ItemSlot{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u.Equip(c.slot, c.from), 0) << c.what;
        EXPECT_EQ(u.m_Weapon.m_nItem, 4) << c.what;
    }
    EXPECT_EQ(u.Unequip(0), 0);
    EXPECT_EQ(u.m_Weapon.m_nItem, 4);
    PlayData after = Play;
    EXPECT_EQ(after.SaveToBytes(), bag);

    // With nothing worn there is nothing to give back, so the refusals below come from the source
    // item or the slot number alone.
    u.m_Weapon = ItemSlot{};
    const struct {
        const char* what;
        int32_t slot;
        ItemSlot from;
    } refused[] = {
        {"an item the bag does not hold", 0, Slot(9, 1)},
        {"armour in the weapon slot", 0, Slot(2, 1)},
        {"a weapon in the armour slot", 1, Slot(1, 1)},
        {"a medicine", 1, Slot(3, 1)},
        {"an item number outside the table", 0, Slot(40, 1)},
        {"a slot that does not exist", 2, Slot(1, 1)},
        {"nor a negative one", -1, ItemSlot{}},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(u.Equip(c.slot, c.from), 0) << c.what;
        EXPECT_EQ(u.m_Weapon.m_nItem, 0) << c.what;
        EXPECT_EQ(u.m_Armour.m_nItem, 0) << c.what;
    }
    EXPECT_EQ(u.Unequip(2), 0);
    EXPECT_EQ(Play.GetItemCount(1), 1);
    EXPECT_EQ(Play.GetItemCount(2), 1);
    EXPECT_EQ(Play.GetItemCount(3), 1);
}

TEST_F(UnitSkillsAndEquipment, UnequipAllGivesBothBack) {
    FriendUnit u = Unit();
    // Worn without passing through the bag, so the bag starts with none of either and the counts
    // of 1 come from UnequipAll.
    u.m_Weapon = Slot(1, 1);
    u.m_Armour = Slot(2, 1);
    u.UnequipAll();
    EXPECT_EQ(u.m_Weapon.m_nItem, 0);
    EXPECT_EQ(u.m_Armour.m_nItem, 0);
    EXPECT_EQ(Play.GetItemCount(1), 1);
    EXPECT_EQ(Play.GetItemCount(2), 1);
}

TEST_F(UnitSkillsAndEquipment, RecomputeTakesPercentagesFromTheBaseAndClampsAfterEachSlot) {
    // Two +50 % bonuses on base 30 give +15 each, not 15 then 22.
    vecItem[2].m_bPercent = 1;
    vecItem[2].m_nValue[STAT_ATTACK] = 50;
    vecItem[2].m_nValue[STAT_DEFENCE] = 0;
    FriendUnit u = Unit();
    u.m_Weapon = Slot(9, 1);
    u.m_Armour = Slot(2, 1);
    // The slots were written directly, so the values are stale until this call. 30 + 15 + 15 = 60,
    // where compounding would give 67.
    u.Recompute();
    EXPECT_EQ(u.m_Stat[STAT_ATTACK].m_nValue, 60);

    // 990 + 20 stops at 999 before the armour's -20.
    vecItem[1].m_nValue[STAT_SKILL] = 20;
    vecItem[2].m_bPercent = 0;
    vecItem[2].m_nValue[STAT_SKILL] = -20;
    u.m_Weapon = Slot(1, 1);
    u.m_Stat[STAT_SKILL].m_nBase = 990;
    // 1010 is cut to 999, then 20 comes off. A single clamp at the end would give 990.
    u.Recompute();
    EXPECT_EQ(u.m_Stat[STAT_SKILL].m_nValue, 979);
    u.m_Stat[STAT_SKILL].m_nBase = 10;
    vecItem[1].m_nValue[STAT_SKILL] = -30;
    vecItem[2].m_nValue[STAT_SKILL] = 5;
    // 10 - 30 is raised to 0 before the armour adds 5. A single clamp at the end would turn -15
    // into 0.
    u.Recompute();
    EXPECT_EQ(u.m_Stat[STAT_SKILL].m_nValue, 5);  // 0 after the weapon, then +5
}

// The gain starts as trunc((opponent - own) x per-level amount + base), and a negative result
// gives 0. A defeated opponent multiplies it by the defeat rate, and the class rate is a
// percentage whose fraction is cut: 7 at 150 is 10.5, so 10.
TEST_F(UnitSkillsAndEquipment, ExGain) {
    vecClass[1].m_nExpRate = 100;
    SysData.m_nExpBase = 10;
    SysData.m_dExpPerLevel = 1.0;
    SysData.m_dExpDefeatRate = 1.5;
    struct {
        int32_t own, opponent, defeated, rate;
        double perLevel;
        int32_t gain;
    } const cases[] = {
        {21, 1, 0, 100, 1.0, 0},   // -20 + 10 < 0: nothing
        {5, 2, 0, 150, 1.0, 10},   // x = 7: 1050 / 100
        {5, 5, 1, 100, 1.0, 15},   // defeated: trunc(10 x 1.5)
        {5, 8, 1, 100, 2.5, 25},   // trunc(7.5 + 10) = 17, then trunc(17 x 1.5)
        {1, 3, 0, 33, 0.5, 3},     // 11 x 33 = 363 / 100
        {10, 9, 0, 100, 0.3, 9},   // trunc(-0.3 + 10) = 9
    };
    for (const auto& c : cases) {
        FriendUnit u;
        u.m_nLevel = c.own;
        // The class rate and the per-level amount change with each row, while the base of 10 and
        // the defeat rate of 1.5 hold for the whole table.
        vecClass[1].m_nExpRate = c.rate;
        SysData.m_dExpPerLevel = c.perLevel;
        EXPECT_EQ(u.CalcExpGain(c.opponent, c.defeated), c.gain) << c.own << " vs " << c.opponent;
    }
}

// Each price is a base plus level times a per-level amount. At level 6 that is 100 + 120 = 220, 50
// + 42 = 92 and 10 + 18 = 28.
TEST_F(UnitSkillsAndEquipment, CampPrices) {
    SysData.m_nHireBase = 100;
    SysData.m_nHirePerLevel = 20;
    SysData.m_nReviveBase = 50;
    SysData.m_nRevivePerLevel = 7;
    SysData.m_nReleaseBase = 10;
    SysData.m_nReleasePerLevel = 3;
    FriendUnit u;
    u.m_nLevel = 6;
    EXPECT_EQ(u.GetHireCost(), 220);
    EXPECT_EQ(u.GetReviveCost(), 92);
    EXPECT_EQ(u.GetReleaseValue(), 28);
    u.m_bNoRelease = 1;
    EXPECT_EQ(u.GetReleaseValue(), 0);
    // Cleared again so that the release value of 0 below comes from class 0 and not from this
    // mark.
    u.m_bNoRelease = 0;
    u.m_nClass = 0;
    EXPECT_EQ(u.GetHireCost(), 0);
    EXPECT_EQ(u.GetReviveCost(), 0);
    EXPECT_EQ(u.GetReleaseValue(), 0);
}

}  // namespace
