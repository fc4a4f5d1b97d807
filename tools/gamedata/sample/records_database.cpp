/*
 * Builds the sample game's lands, skills, items and classes in memory, one table per Sample
 * function. Small makers fill a record from their arguments, and the With helpers take a record by
 * value, change it and return it, so calls can be nested inside a table's list. Records that need
 * fields no maker covers are built as locals first and then placed in the list. Names,
 * descriptions and paths are written as UTF-8 and converted by sjis::SJ. WriteSampleRecords puts
 * the tables into the game's globals and saves them before the units, which are checked against
 * them.
 */
#include "tools/gamedata/sample/records_database.h"

#include <array>

#include "data/unit_parts.h"
#include "platform/sjis.h"
#include "tools/gamedata/sample/record_numbers.h"
#include "tools/gamedata/sample/sample_names.h"
#include "tools/gamedata/sample/sheet_layout.h"

namespace sample {
namespace {

// Effect colours: 0 as painted, 1 as painted with the colour cycling.
constexpr int32_t kColourStill = 0;
constexpr int32_t kColourCycled = 1;

// The sound files have Japanese names, so their paths need the same conversion as displayed text.
const std::string& Sound(const char* utf8Path) { return sjis::SJ(utf8Path); }

// --- lands -------------------------------------------------------------------

LandData MakeLand(Land n, const char* name, MapChip chip, int32_t moveCost, const char* back,
                  const char* info) {
    // Fields not set here, such as the modifiers and the special effect, keep what LandData's own
    // construction gives them. The index is stored in the record as well as implied by its place
    // in SampleLands, so the two must agree.
    LandData land;
    land.m_nIndex = n;
    land.m_nChip = chip;
    land.m_nMoveCost = moveCost;
    land.m_strName = sjis::SJ(name);
    land.m_strInfo = sjis::SJ(info);
    land.m_strBackground = sjis::SJ(back);
    return land;
}

LandData Impassable(Land n, const char* name, MapChip chip, const char* back, const char* info) {
    // The record still carries a move cost of 1; it is the flag below that marks the land as
    // closed, not a high cost.
    LandData land = MakeLand(n, name, chip, 1, back, info);
    land.m_bImpassable = 1;
    return land;
}

// Percent changes of a combatant's stat while it fights on the land.
LandData WithPercent(LandData land, StatIndex stat, int32_t percent) {
    // The flag covers the whole land, so one land cannot mix percentages with flat changes. Nested
    // calls add further stats, as the forest does with defence 20 and reaction 10; a second call
    // for the same stat would replace the first value.
    land.m_bPercent = 1;
    land.m_nModifier[stat] = percent;
    return land;
}

// --- skills ------------------------------------------------------------------

struct Learning {
    // Heal's {50, 15, 1, 4, 0.5} reads: 50 percent, 15 more per holy point, between levels 1 and
    // 4, half a level earlier per point.
    int32_t rate;      // percent for a unit of the class
    int32_t perPoint;  // added per point of the unit in the skill's category
    int32_t levelMin, levelMax;
    double levelCut;  // levels earlier per category point
};
// With both the rate and the gain per point at 0, category points cannot raise the chance above
// nothing.
constexpr Learning kNeverLearnt = {0, 0, 2, 2, 0.0};

SkillData MakeSkill(Skill n, const char* name, const char* description, SkillCategory category,
                    SkillEffectKind kind, int32_t cost, Learning learning) {
    SkillData skill;
    // Must come before the assignments, since defaults set afterwards could overwrite them. Power,
    // hit, critical, attribute and stat values stay at their defaults until Attack or the caller
    // sets them.
    skill.SetDefaults();
    skill.m_nIndex = n;
    skill.m_strName = sjis::SJ(name);
    skill.m_strDescription = sjis::SJ(description);
    skill.m_nCategory = category;
    skill.m_nEffectKind = kind;
    // Attacks aim at the other side, everything else at the user's own.
    skill.m_nTargetKind = kind == SKILL_WEAPON_ATTACK || kind == SKILL_MAGIC_ATTACK
                              ? SKILL_TARGET_OTHER_SIDE
                              : SKILL_TARGET_OWN_SIDE;
    skill.m_nCost = cost;
    skill.m_nLearnRate = learning.rate;
    skill.m_nLearnRatePerPoint = learning.perPoint;
    skill.m_nLearnLevelMin = learning.levelMin;
    skill.m_nLearnLevelMax = learning.levelMax;
    skill.m_dLearnLevelCut = learning.levelCut;
    // The integer field can hold only whole levels, so the fraction is dropped: a cut of 0.5 is
    // stored as 0 here, one of 1.0 as 1. The exact value is in m_dLearnLevelCut.
    skill.m_nLearnLevelCutOld = static_cast<int32_t>(learning.levelCut);
    return skill;
}

// Works on a copy, so the record passed in stays as it was; only the returned one has the
// animation, and that is the one the table must hold.
SkillData WithAnimation(SkillData skill, EffectCell cell, int32_t colour, const char* sound) {
    skill.m_nEffectCell = cell;
    skill.m_nEffectColour = colour;
    skill.m_strSound = Sound(sound);
    return skill;
}

// Cost, power, hit and critical are four integers in a row, so swapped arguments would still
// compile. The aimed shot's 4, 3, 100, 25 means cost 4, power 3, hit 100 and critical 25.
SkillData Attack(Skill n, const char* name, const char* description, SkillCategory category,
                 SkillEffectKind kind, Attribute attribute, int32_t cost, int32_t power,
                 int32_t hit, int32_t critical, Learning learning) {
    SkillData skill = MakeSkill(n, name, description, category, kind, cost, learning);
    skill.m_nAttribute = attribute;
    skill.m_nPower = power;
    skill.m_nHit = hit;
    skill.m_nCritical = critical;
    return skill;
}

// --- items -------------------------------------------------------------------

ItemData MakeItem(Item n, const char* name, const char* description, ItemKind kind,
                  ItemCategory category, int32_t price) {
    // The kind is the program's own division, while the category is a position in the sample's
    // list from System.dat. Swords and staffs are both ITEM_WEAPON but differ in category.
    ItemData item;
    item.m_nIndex = n;
    item.m_strName = sjis::SJ(name);
    item.m_strDescription = sjis::SJ(description);
    item.m_nKind = kind;
    item.m_nCategory = category;
    item.m_nPrice = price;
    return item;
}

ItemData Medicine(Item n, const char* name, const char* description, int32_t price, StatIndex stat,
                  int32_t amount, bool percent) {
    ItemData item = MakeItem(n, name, description, ITEM_MEDICINE, kItemCatMedicine, price);
    // The value array is indexed by stat, and the percent flag says how to read the amount: the
    // herb's 25 is a number of HP, the spring water's 50 is half of them.
    item.m_nValue[stat] = amount;
    item.m_bPercent = percent ? 1 : 0;
    item.m_nEffectCell = kFxHeal;
    item.m_nEffectColour = kColourCycled;
    item.m_strSound = Sound("wave\\回復.wav");
    return item;
}

ItemData Weapon(Item n, const char* name, const char* description, ItemCategory category,
                int32_t price, int32_t attack, int32_t hit, int32_t critical, EffectCell cell) {
    // Only attack goes into the stat values here; a weapon that raises another stat, like the
    // staffs, has it added by the caller. The colour starts out still, so a caller that wants
    // cycling must set it after this call.
    ItemData item = MakeItem(n, name, description, ITEM_WEAPON, category, price);
    item.m_nValue[STAT_ATTACK] = attack;
    item.m_nHit = hit;
    item.m_nCritical = critical;
    item.m_nEffectCell = cell;
    item.m_nEffectColour = kColourStill;
    item.m_strSound = Sound("wave\\攻撃.wav");
    return item;
}

// Serves shields as well: they are ITEM_ARMOUR too and differ only in the category passed in.
// Effect, colour and sound are left untouched, as nothing here is animated.
ItemData Armour(Item n, const char* name, const char* description, ItemCategory category,
                int32_t price, int32_t defence, int32_t resistance) {
    ItemData item = MakeItem(n, name, description, ITEM_ARMOUR, category, price);
    item.m_nValue[STAT_DEFENCE] = defence;
    item.m_nValue[STAT_RESISTANCE] = resistance;
    return item;
}

// --- classes -----------------------------------------------------------------

// In stat order: HP, SP, こうげき, まもり, まりょく, ていこう, わざ, はんのう, はやさ.
using Stats = std::array<int32_t, 9>;

// One line of the class table. The two last arrays follow SkillCategory and Attribute and take
// their sizes from the counts. Too many values fail to compile, but too few are filled up with 0,
// which for a damage rate is a real setting: the skeleton has 0 against dark.
struct ClassRow {
    Class number;
    const char* name;
    Picture picture;
    int32_t move;
    Stats base;     // at level 1
    Stats highest;  // at the highest level; 0 keeps the stat at its base
    std::array<int32_t, kSkillCategoryCount> skillPoints;  // 武技, 魔法, 神聖
    std::array<int32_t, kAttributeCount> damageRates;      // 無, 炎, 氷, 雷, 聖, 闇
};

ClassData MakeClass(const ClassRow& row) {
    ClassData cls;
    // Values that a row has no column for, such as the highest level and the experience rate, come
    // from these defaults; SampleClasses changes them afterwards for single classes.
    cls.SetDefaults();
    cls.m_nIndex = row.number;
    cls.m_strName = sjis::SJ(row.name);
    cls.m_nGraphic = row.picture;
    cls.m_nMove = row.move;
    for (size_t i = 0; i < 9; ++i) {
        cls.m_nBaseStat[i] = row.base[i];
        cls.m_nMaxStat[i] = row.highest[i];
    }
    // One entry per skill category and per attribute. The writer checks records against the system
    // data, so these lengths have to follow its lists when a category or attribute is added.
    cls.m_vecSkillPoints.assign(row.skillPoints.begin(), row.skillPoints.end());
    cls.m_vecAttributeRate.assign(row.damageRates.begin(), row.damageRates.end());
    return cls;
}

}  // namespace

CheckedVector<LandData> SampleLands() {
    // Short names for the battle backgrounds, to keep the table's rows readable. The default one
    // serves lands without scenery of their own, such as water, sand and the bridge.
    const char* grass = kBackGrass;
    const char* forest = kBackForest;
    const char* mountain = kBackMountain;
    const char* castle = kBackCastle;
    const char* plain = kBackDefault;
    // Built apart because its special effect has no helper. It still has to enter the list at its
    // own number, between the bridge and the stone floor.
    LandData swamp = MakeLand(kLandSwamp, "沼", kChipSwamp, 3, plain, "戦いが短くなる。");
    swamp.m_nEffect = LAND_EFFECT_BATTLE_LENGTH;
    swamp.m_nEffectValue = 80;
    // In the order of Land, one record for each of its 20 numbers. The descriptions quote the
    // modifiers in words, so a changed percentage needs its text changed too: the dense forest's
    // +30 and -10 stand both in the sentence and in the two WithPercent calls.
    return {
        MakeLand(kLandGrass, "草原", kChipGrass, 1, grass, "見通しのよい草原。"),
        WithPercent(MakeLand(kLandFlowers, "花畑", kChipFlowers, 1, grass,
                             "戦いのあと、ＨＰが少し回復する。"),
                    STAT_HP, 10),
        WithPercent(MakeLand(kLandBush, "茂み", kChipBush, 2, grass, "まもり＋１０％"),
                    STAT_DEFENCE, 10),
        WithPercent(WithPercent(MakeLand(kLandForest, "森", kChipForest, 2, forest,
                                         "まもり＋２０％　はんのう＋１０％"),
                                STAT_DEFENCE, 20),
                    STAT_REACTION, 10),
        WithPercent(WithPercent(MakeLand(kLandDenseForest, "深い森", kChipDenseForest, 3, forest,
                                         "まもり＋３０％　はやさ－１０％"),
                                STAT_DEFENCE, 30),
                    STAT_SPEED, -10),
        WithPercent(MakeLand(kLandHill, "丘", kChipHill, 2, mountain, "こうげき＋１０％"),
                    STAT_ATTACK, 10),
        WithPercent(MakeLand(kLandMountain, "山", kChipMountain, 4, mountain, "まもり＋３０％"),
                    STAT_DEFENCE, 30),
        Impassable(kLandCliff, "崖", kChipCliff, mountain, "通れない。"),
        Impassable(kLandWater, "川", kChipWater, plain, "通れない。"),
        WithPercent(MakeLand(kLandShore, "浅瀬", kChipShore, 3, plain, "はやさ－２０％"),
                    STAT_SPEED, -20),
        MakeLand(kLandSand, "砂地", kChipSand, 2, plain, "歩きにくい砂地。"),
        MakeLand(kLandRoad, "道", kChipRoad, 1, grass, "歩きやすい道。"),
        MakeLand(kLandBridge, "橋", kChipBridge, 1, plain, "川にかかる橋。"),
        swamp,
        MakeLand(kLandStoneFloor, "石畳", kChipStoneFloor, 1, castle, "砦の石畳。"),
        Impassable(kLandBrickWall, "城壁", kChipBrickWall, castle, "通れない。"),
        WithPercent(MakeLand(kLandBattlement, "胸壁", kChipBattlement, 2, castle, "まもり＋３０％"),
                    STAT_DEFENCE, 30),
        MakeLand(kLandWoodFloor, "板張り", kChipWoodFloor, 1, castle, "砦の床。"),
        Impassable(kLandGate, "城門", kChipGate, castle, "閉ざされた門。"),
        Impassable(kLandPillar, "柱", kChipPillar, castle, "通れない。"),
    };
}

CheckedVector<SkillData> SampleSkills() {
    // Record 0 means no skill. It holds the first place so that the others land on their numbers,
    // and gets only a name beyond the defaults.
    SkillData none;
    none.SetDefaults();
    none.m_strName = sjis::SJ("なし");

    // As a heal it is aimed at the user's own side by MakeSkill. Its strength is filled in below,
    // and its animation is added when it enters the list.
    SkillData heal = MakeSkill(kSkillHeal, "ヒール", "味方ひとりのＨＰを回復する。", kSkillCatHoly,
                               SKILL_HEAL, 4, {50, 15, 1, 4, 0.5});
    heal.m_nPower = 8;
    heal.m_nValue[STAT_HP] = 4;

    SkillData guard = MakeSkill(kSkillGuard, "ガード", "受けるダメージを６へらす。", kSkillCatArts,
                                SKILL_GUARD, 2, {25, 10, 2, 6, 0.5});
    // For a guard the power is the damage taken off, the 6 that the description promises.
    guard.m_nPower = 6;
    guard.m_bQuick = 1;

    SkillData focus = MakeSkill(kSkillFocus, "ちからため", "戦いのあいだ、こうげき＋５。",
                                kSkillCatArts, SKILL_SUPPORT, 3, {15, 10, 5, 10, 0.5});
    // The 5 is also quoted in the description; change both together.
    focus.m_nValue[STAT_ATTACK] = 5;

    // In the order of Skill, 12 records with the empty one. Guard and focus share the holy picture
    // and the same sound, and only the colour cycling tells them apart. The dark bolt and the bite
    // use kNeverLearnt, as they belong to enemies and beasts.
    return {
        none,
        WithAnimation(Attack(kSkillPowerStrike, "強打", "力をこめた一撃。", kSkillCatArts,
                             SKILL_WEAPON_ATTACK, kAttrNone, 3, 6, 0, 10, {20, 10, 3, 8, 0.5}),
                      kFxSlash, kColourStill, "wave\\必殺.wav"),
        WithAnimation(Attack(kSkillAimedShot, "ねらいうち", "急所をねらう。", kSkillCatArts,
                             SKILL_WEAPON_ATTACK, kAttrNone, 4, 3, 100, 25, {15, 10, 4, 10, 0.5}),
                      kFxArrow, kColourStill, "wave\\必殺.wav"),
        WithAnimation(Attack(kSkillFire, "ファイア", "炎の魔法。", kSkillCatMagic,
                             SKILL_MAGIC_ATTACK, kAttrFire, 4, 6, 95, 0, {40, 15, 2, 6, 0.5}),
                      kFxFire, kColourCycled, "wave\\攻撃.wav"),
        WithAnimation(Attack(kSkillBlizzard, "ブリザード", "氷の魔法。", kSkillCatMagic,
                             SKILL_MAGIC_ATTACK, kAttrIce, 6, 10, 90, 0, {20, 10, 6, 12, 1.0}),
                      kFxIce, kColourCycled, "wave\\攻撃.wav"),
        WithAnimation(Attack(kSkillThunder, "サンダー", "雷の魔法。", kSkillCatMagic,
                             SKILL_MAGIC_ATTACK, kAttrThunder, 8, 14, 85, 0, {10, 10, 10, 18, 1.0}),
                      kFxThunder, kColourCycled, "wave\\必殺.wav"),
        WithAnimation(heal, kFxHeal, kColourCycled, "wave\\回復.wav"),
        WithAnimation(Attack(kSkillHoly, "ホーリー", "聖なる光の魔法。", kSkillCatHoly,
                             SKILL_MAGIC_ATTACK, kAttrHoly, 7, 12, 95, 0, {10, 10, 8, 16, 1.0}),
                      kFxHoly, kColourCycled, "wave\\攻撃.wav"),
        WithAnimation(guard, kFxHoly, kColourStill, "wave\\装備.wav"),
        WithAnimation(focus, kFxHoly, kColourCycled, "wave\\装備.wav"),
        WithAnimation(Attack(kSkillDarkBolt, "ダークボルト", "闇の魔法。", kSkillCatMagic,
                             SKILL_MAGIC_ATTACK, kAttrDark, 5, 9, 90, 0, kNeverLearnt),
                      kFxDark, kColourCycled, "wave\\攻撃.wav"),
        WithAnimation(Attack(kSkillBite, "かみつき", "するどい牙でかみつく。", kSkillCatArts,
                             SKILL_WEAPON_ATTACK, kAttrNone, 0, 4, 0, 15, kNeverLearnt),
                      kFxSlash, kColourStill, "wave\\攻撃.wav"),
    };
}

CheckedVector<ItemData> SampleItems() {
    // The empty item at number 0, with nothing but a name on top of what ItemData starts with.
    ItemData none;
    none.m_strName = sjis::SJ("なし");

    // The arguments after the price 220 are attack 1, hit 90 and critical 0. The magic bonus, the
    // only one the description mentions, is added on the next line.
    ItemData mageStaff = Weapon(kItemMageStaff, "まどうのつえ", "まりょく＋４", kItemCatStaff, 220,
                                1, 90, 0, kFxSlash);
    mageStaff.m_nValue[STAT_MAGIC] = 4;
    ItemData flameStaff = Weapon(kItemFlameStaff, "ほのおのつえ", "炎をやどす杖。まりょく＋６",
                                 kItemCatStaff, 700, 2, 90, 0, kFxFire);
    flameStaff.m_nValue[STAT_MAGIC] = 6;
    // Makes the staff's attribute fire. Together with the cycled colour set next, this replaces
    // what Weapon left, so both lines have to stay after that call.
    flameStaff.m_nAttribute = kAttrFire;
    flameStaff.m_nEffectColour = kColourCycled;
    // Equipment regains its HP value after every battle.
    ItemData holyRobe = Armour(kItemHolyRobe, "せいなるローブ", "戦いのあと、ＨＰが５回復する。",
                               kItemCatArmour, 600, 2, 6);
    // The HP slot means something else for a medicine: the herb's 25 is restored by using it, not
    // after a battle.
    holyRobe.m_nValue[STAT_HP] = 5;

    // In the order of Item, 18 records with the empty one. The two treasures come straight from
    // MakeItem, since a price is all they need.
    return {
        none,
        Medicine(kItemHerb, "やくそう", "ＨＰを２５回復する。", 20, STAT_HP, 25, false),
        Medicine(kItemSpringWater, "いやしのみず", "ＨＰを半分回復する。", 80, STAT_HP, 50, true),
        Medicine(kItemEther, "エーテル", "ＳＰを１０回復する。", 60, STAT_SP, 10, false),
        Weapon(kItemBronzeSword, "どうのつるぎ", "こうげき＋５", kItemCatSword, 120, 5, 90, 5,
               kFxSlash),
        Weapon(kItemSteelSword, "はがねのつるぎ", "こうげき＋９", kItemCatSword, 450, 9, 90, 8,
               kFxSlash),
        Weapon(kItemDagger, "たんけん", "こうげき＋４　急所に当たりやすい。", kItemCatSword, 90, 4,
               100, 15, kFxSlash),
        Weapon(kItemIronSpear, "てつのやり", "こうげき＋８", kItemCatSpear, 300, 8, 80, 5,
               kFxSlash),
        Weapon(kItemHuntingBow, "かりのゆみ", "こうげき＋５", kItemCatBow, 200, 5, 95, 10,
               kFxArrow),
        Weapon(kItemIronAxe, "てつのおの", "こうげき＋１０", kItemCatAxe, 350, 10, 75, 12,
               kFxSlash),
        mageStaff,
        flameStaff,
        Armour(kItemLeatherArmour, "かわのよろい", "まもり＋３", kItemCatArmour, 100, 3, 0),
        Armour(kItemChainMail, "くさりかたびら", "まもり＋６", kItemCatArmour, 380, 6, 0),
        Armour(kItemIronShield, "てつのたて", "まもり＋４　ていこう＋２", kItemCatShield, 250, 4,
               2),
        holyRobe,
        MakeItem(kItemRuby, "ルビー", "高く売れる宝石。", ITEM_TREASURE, kItemCatTreasure, 1000),
        MakeItem(kItemEmberCrown, "残り火の王冠", "王国に伝わる王冠。", ITEM_TREASURE,
                 kItemCatTreasure, 9999),
    };
}

CheckedVector<ClassData> SampleClasses() {
    // The same rate against all six attributes, for classes with no strength or weakness. Other
    // rows depart from 100: the slime has 150 against fire and 50 against ice. If an attribute is
    // added, this list needs a seventh value, or the new one silently becomes 0.
    constexpr std::array<int32_t, kAttributeCount> kEven = {100, 100, 100, 100, 100, 100};
    // clang-format off
    static const ClassRow rows[] = {
        // The party's classes.
        {kClassSwordsman, "剣士", kPicSwordsman, 5, {30, 8, 10, 6, 3, 4, 8, 7, 8},
         {200, 50, 90, 60, 25, 40, 80, 70, 75}, {3, 0, 0}, kEven},
        {kClassKnight, "騎士", kPicKnight, 4, {36, 4, 11, 9, 1, 3, 6, 4, 5},
         {240, 30, 95, 90, 10, 35, 60, 45, 45}, {2, 0, 0}, {100, 100, 100, 120, 100, 100}},
        {kClassArcher, "弓使い", kPicArcher, 5, {26, 6, 9, 5, 2, 5, 10, 8, 8},
         {180, 40, 80, 50, 20, 45, 95, 75, 70}, {3, 0, 0}, kEven},
        {kClassMage, "魔法使い", kPicMage, 4, {22, 20, 4, 3, 11, 9, 6, 5, 6},
         {150, 150, 30, 30, 100, 80, 55, 45, 50}, {0, 4, 0}, {100, 80, 80, 100, 100, 100}},
        {kClassCleric, "僧侶", kPicCleric, 4, {24, 16, 5, 4, 8, 11, 5, 5, 5},
         {160, 130, 40, 35, 80, 100, 50, 45, 45}, {0, 0, 4}, {100, 100, 100, 100, 100, 150}},
        {kClassThief, "盗賊", kPicThief, 6, {24, 8, 8, 4, 2, 4, 10, 11, 11},
         {170, 50, 70, 40, 20, 40, 90, 100, 100}, {2, 0, 0}, kEven},
        {kClassFighter, "戦士", kPicFighter, 5, {34, 4, 12, 6, 0, 2, 6, 5, 6},
         {230, 25, 100, 60, 5, 25, 60, 50, 55}, {2, 0, 0}, kEven},
        // The enemies' classes.
        {kClassSoldier, "兵士", kPicSoldier, 4, {28, 4, 9, 7, 1, 3, 6, 5, 5},
         {190, 30, 80, 65, 10, 30, 55, 45, 45}, {0, 0, 0}, kEven},
        {kClassBandit, "山賊", kPicBandit, 5, {30, 4, 11, 5, 0, 2, 6, 5, 6},
         {200, 20, 90, 50, 5, 20, 55, 45, 55}, {0, 0, 0}, kEven},
        {kClassDarkMage, "黒魔導士", kPicDarkMage, 4, {22, 20, 4, 3, 10, 8, 6, 5, 5},
         {150, 150, 30, 30, 95, 75, 50, 45, 45}, {0, 0, 0}, {100, 100, 100, 100, 150, 50}},
        {kClassGoblin, "ゴブリン", kPicGoblin, 5, {20, 0, 8, 4, 0, 2, 6, 6, 7},
         {140, 0, 70, 40, 0, 20, 55, 55, 65}, {0, 0, 0}, kEven},
        {kClassSkeleton, "スケルトン", kPicSkeleton, 4, {26, 0, 10, 6, 0, 3, 6, 4, 4},
         {180, 0, 85, 55, 0, 30, 55, 40, 40}, {0, 0, 0}, {100, 120, 100, 100, 200, 0}},
        {kClassSlime, "スライム", kPicSlime, 3, {18, 4, 6, 8, 0, 8, 4, 3, 3},
         {120, 20, 50, 70, 0, 70, 35, 30, 30}, {0, 0, 0}, {100, 150, 50, 100, 100, 100}},
        {kClassWolf, "狼", kPicWolf, 7, {22, 0, 9, 3, 0, 2, 8, 9, 10},
         {150, 0, 80, 35, 0, 20, 75, 80, 90}, {0, 0, 0}, {100, 150, 100, 100, 100, 100}},
        {kClassDarkKnight, "黒騎士", kPicDarkKnight, 5, {45, 10, 14, 11, 4, 6, 9, 7, 7},
         {400, 80, 150, 120, 40, 60, 100, 80, 80}, {0, 0, 0}, {100, 100, 100, 100, 150, 50}},
    };
    // clang-format on
    // Class 0 stands for the empty unit: the defaults, highest level 30 and
    // every stat 1.
    ClassData none;
    // Number 0 does not pass through MakeClass, so its two lists have to be given their full
    // length here, with no skill points and even rates.
    none.SetDefaults();
    none.m_strName = sjis::SJ("なし");
    none.m_vecSkillPoints.assign(kSkillCategoryCount, 0);
    none.m_vecAttributeRate.assign(kAttributeCount, 100);
    // The empty class goes in first, so the first row becomes number 1, the swordsman, and the
    // last number 15, the dark knight. MakeClass stores row.number but does not place by it, so
    // the rows must keep the order of Class.
    CheckedVector<ClassData> classes = {none};
    for (const ClassRow& row : rows) classes.push_back(MakeClass(row));
    // Looking the thief up by its number relies on that same order; a row out of place would give
    // these settings to another class.
    classes[kClassThief].m_bFlatMove = 1;  // every step costs 1, forest or road
    classes[kClassThief].m_nExpRate = 120;
    // The row's highest stats belong to the highest level, so the dark knight reaches its 400 HP
    // at level 40, not at the default 30.
    classes[kClassDarkKnight].m_nMaxLevel = 40;
    return classes;
}

}  // namespace sample
