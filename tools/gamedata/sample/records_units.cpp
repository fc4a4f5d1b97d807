/*
 * Builds the tables of friends and enemies, one finished record for each number. MakeFriend and
 * MakeEnemy share SetBasics and Equip, then add what is special to their side: joining flags and
 * skills to learn for friends, a list of weighted battle actions for enemies. A record's place in
 * the returned vector has to agree with the number stored in its m_nIndex, so entries cannot be
 * reordered freely. Values that these helpers take no argument for, such as the leader flag or the
 * boss's own HP, are set on the record before it goes into the list.
 */
#include "tools/gamedata/sample/records_units.h"

#include <initializer_list>

#include "data/variables.h"
#include "platform/sjis.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace sample {
namespace {

// What a hire-list entry or a new member does on joining.
struct Joining {
    // Friends are written with five bare booleans in this order, so a field inserted or moved here
    // silently changes their meaning. The {false, false, false, false, true} of Allen sets
    // noRelease alone, and the mercenary's {true, true, true, true, false} sets all the others.
    bool randomGrowth;
    bool randomSkills;
    bool startInHireList;
    bool stayListed;  // hired again and again
    bool noRelease;
};

// One skill to learn with its level, as in the mage's fire at 1, blizzard at 6 and thunder at 12.
struct Learnt {
    Skill skill;
    int32_t level;
};

// A template because it needs only the member names that friends and enemies have in common.
template <class U>
void SetBasics(U& u, int32_t index, const char* name, const char* comment, Class cls,
               int32_t level) {
    u.m_nIndex = index;
    u.m_strName = sjis::SJ(name);
    u.m_strComment = sjis::SJ(comment);
    u.m_bRandomName = 0;  // every unit of the sample has its own name
    u.m_nClass = cls;
    u.m_nLevel = level;
}

// Keeps item and count in step: kItemNone goes with a count of 0, any other item with 1.
void Equip(Unit& u, Item weapon, Item armour) {
    u.m_Weapon.m_nItem = weapon;
    u.m_Weapon.m_nCount = weapon == kItemNone ? 0 : 1;
    u.m_Armour.m_nItem = armour;
    u.m_Armour.m_nCount = armour == kItemNone ? 0 : 1;
}

// Sets all five joining flags outright, so no default of a new FriendUnit shows through.
// Leadership is not among the arguments and has to be set afterwards.
FriendUnit MakeFriend(Friend n, const char* name, const char* comment, Class cls, int32_t level,
                      Joining joining, Item weapon, Item armour,
                      std::initializer_list<Learnt> learnt) {
    FriendUnit u;
    SetBasics(u, n, name, comment, cls, level);
    u.m_bRandomGrowth = joining.randomGrowth ? 1 : 0;
    u.m_bRandomSkills = joining.randomSkills ? 1 : 0;
    u.m_bStartInHireList = joining.startInHireList ? 1 : 0;
    u.m_bStayListed = joining.stayListed ? 1 : 0;
    u.m_bNoRelease = joining.noRelease ? 1 : 0;
    Equip(u, weapon, armour);
    for (const Learnt& l : learnt) {
        LearnableSkill entry;
        entry.m_nSkill = l.skill;
        entry.m_nLevel = l.level;
        u.m_vecLearnable.push_back(entry);
    }
    return u;
}

// --- battle AI -----------------------------------------------------------------

ActionCondition When(int32_t side, int32_t param, Comparison compare, int32_t value, bool percent) {
    // The value is a share of the full amount if percent is set, and a plain number otherwise:
    // STAT_HP, CMP_AT_MOST, 30, true means 30% of HP or less, while CanPay(3) means 3 SP or more.
    // The parameter is either a stat or a special count such as COND_TURNS_TAKEN.
    ActionCondition c;
    c.m_nSide = side;
    c.m_nParam = param;
    c.m_nCompare = compare;
    c.m_nValue = value;
    c.m_bPercent = percent ? 1 : 0;
    return c;
}

// The two sides a condition can look at, as stored in m_nSide.
constexpr int32_t kSelf = 0;
constexpr int32_t kOpponent = 1;

// The SP a skill costs, so that the AI does not pick what it cannot pay.
ActionCondition CanPay(int32_t sp) { return When(kSelf, STAT_SP, CMP_AT_LEAST, sp, false); }

// Entries of higher priority go before lower ones, and weight matters between entries of equal
// priority. The dark mage shows both: healing has priority 2, fire and dark bolt share priority 1
// with weights 6 and 4, and the staff at 0 is left for when no spell can be paid. The SP given to
// CanPay is a copy of the skill's cost, so a new cost in the skill table must be carried over to
// each action that uses the skill.
ActionEntry Action(ActionKind kind, Skill skill, int32_t priority, int32_t weight,
                   std::initializer_list<ActionCondition> conditions = {}) {
    ActionEntry a;
    a.Reset();
    a.m_nKind = kind;
    // An attack keeps the skill 1 of a new entry; nothing reads it.
    if (kind != ACTION_ATTACK) a.m_nSkill = skill;
    a.m_nPriority = priority;
    a.m_nWeight = weight;
    a.m_vecCondition.assign(conditions.begin(), conditions.end());
    return a;
}

// Each list passed in below holds an ACTION_ATTACK without conditions, which leaves the enemy
// something to do once its SP is gone. Keep one when editing a list.
EnemyUnit MakeEnemy(Enemy n, const char* name, const char* comment, Class cls, int32_t level,
                    Item weapon, Item armour, std::initializer_list<ActionEntry> actions) {
    EnemyUnit u;
    SetBasics(u, n, name, comment, cls, level);
    Equip(u, weapon, armour);
    u.m_vecAction.assign(actions.begin(), actions.end());
    return u;
}

}  // namespace

CheckedVector<FriendUnit> SampleFriends() {
    // Record 0 is the empty record whatever it holds; it is written empty.
    FriendUnit none;
    // Made without MakeFriend, which would otherwise set the flags, so the hire flags are cleared
    // by hand to keep the empty record off the hire list.
    none.m_nClass = kClassNone;
    none.m_bStartInHireList = 0;
    none.m_bStayListed = 0;

    // Built ahead of the list because the leader flag can only be set on a finished record.
    FriendUnit allen =
        MakeFriend(kFriendAllen, "アレン", "残り火の王冠を追う若き剣士。", kClassSwordsman, 1,
                   {false, false, false, false, true}, kItemBronzeSword, kItemLeatherArmour,
                   {{kSkillPowerStrike, 3}, {kSkillGuard, 6}});
    allen.m_bLeader = 1;  // the world map enters no stage without a leader

    // Gald, Mira and the mercenary start in the hire list. Allen, Lina, Sora and Elsa do not, so
    // they need another way into the party; for Elsa it is the fort's prison event, which adds her
    // by number.
    return {
        none,
        allen,
        MakeFriend(kFriendLina, "リーナ", "村の教会を守る僧侶。", kClassCleric, 1,
                   {true, false, false, false, false}, kItemMageStaff, kItemNone,
                   {{kSkillHeal, 1}, {kSkillHoly, 8}}),
        MakeFriend(kFriendGald, "ガルド", "王国に仕えていた騎士。", kClassKnight, 2,
                   {true, true, true, false, false}, kItemIronSpear, kItemIronShield, {}),
        MakeFriend(kFriendMira, "ミラ", "炎の魔法を得意とする魔法使い。", kClassMage, 1,
                   {true, false, true, false, false}, kItemMageStaff, kItemNone,
                   {{kSkillFire, 1}, {kSkillBlizzard, 6}, {kSkillThunder, 12}}),
        MakeFriend(kFriendMercenary, "ようへい", "金でやとわれる戦士。何度でもやとえる。",
                   kClassFighter, 1, {true, true, true, true, false}, kItemIronAxe, kItemNone, {}),
        MakeFriend(kFriendSora, "ソラ", "森のそばの村の若者。身が軽い。", kClassThief, 3,
                   {false, false, false, false, false}, kItemDagger, kItemNone,
                   {{kSkillAimedShot, 4}}),
        MakeFriend(kFriendElsa, "エルザ", "砦に捕らわれていた弓使い。", kClassArcher, 4,
                   {false, false, false, false, false}, kItemHuntingBow, kItemLeatherArmour,
                   {{kSkillAimedShot, 4}, {kSkillFocus, 7}}),
    };
}

// Positions count here as they do for friends, which is why the knight, though built first, is
// placed last.
CheckedVector<EnemyUnit> SampleEnemies() {
    EnemyUnit none;
    none.m_nClass = kClassNone;

    // The boss has HP of his own, twice a knight's of his level.
    EnemyUnit darkKnight =
        MakeEnemy(kEnemyDarkKnight, "黒騎士", "残り火の王冠をうばった騎士。", kClassDarkKnight, 8,
                  kItemSteelSword, kItemChainMail,
                  {Action(ACTION_ATTACK, kSkillNone, 1, 6),
                   Action(ACTION_SKILL, kSkillPowerStrike, 1, 4,
                          {When(kOpponent, STAT_HP, CMP_AT_LEAST, 50, true), CanPay(3)}),
                   Action(ACTION_SKILL, kSkillDarkBolt, 1, 3, {CanPay(5)}),
                   Action(ACTION_QUICK, kSkillGuard, 2, 10,
                          {When(kSelf, STAT_HP, CMP_AT_MOST, 30, true), CanPay(2)})});
    // Base and limit are set together, 120 and 600. The other enemies leave both arrays as a new
    // EnemyUnit has them.
    darkKnight.m_nOwnBaseStat[STAT_HP] = 120;
    darkKnight.m_nOwnMaxStat[STAT_HP] = 600;

    // Conditions within one action belong together: the slime guards itself only at half its HP or
    // less and with at least 2 SP. The wolf's bite passes for 0 or 1 turns taken and fails from 2
    // on, which leaves its attack of priority 0.
    return {
        none,
        MakeEnemy(kEnemyGoblin, "ゴブリン", "森に住みついた小鬼。", kClassGoblin, 2, kItemNone,
                  kItemNone, {Action(ACTION_ATTACK, kSkillNone, 1, 10)}),
        MakeEnemy(kEnemyBandit, "山賊", "森を荒らす山賊。", kClassBandit, 3, kItemIronAxe,
                  kItemNone,
                  {Action(ACTION_ATTACK, kSkillNone, 1, 7),
                   Action(ACTION_SKILL, kSkillPowerStrike, 1, 3, {CanPay(3)})}),
        // Heals itself when hurt, casts while its SP lasts, then hits with
        // its staff.
        MakeEnemy(kEnemyDarkMage, "黒魔導士", "闇の魔法をあやつる。", kClassDarkMage, 3,
                  kItemMageStaff, kItemNone,
                  {Action(ACTION_SKILL, kSkillHeal, 2, 10,
                          {When(kSelf, STAT_HP, CMP_AT_MOST, 40, true), CanPay(4)}),
                   Action(ACTION_SKILL, kSkillFire, 1, 6, {CanPay(4)}),
                   Action(ACTION_SKILL, kSkillDarkBolt, 1, 4, {CanPay(5)}),
                   Action(ACTION_ATTACK, kSkillNone, 0, 10)}),
        MakeEnemy(kEnemySkeleton, "スケルトン", "墓からよみがえった兵士。", kClassSkeleton, 4,
                  kItemBronzeSword, kItemIronShield, {Action(ACTION_ATTACK, kSkillNone, 1, 10)}),
        // Bites in its first turns of a battle, then attacks.
        MakeEnemy(kEnemyWolf, "狼", "群れでおそいかかる。", kClassWolf, 2, kItemNone, kItemNone,
                  {Action(ACTION_SKILL, kSkillBite, 1, 10,
                          {When(kSelf, COND_TURNS_TAKEN, CMP_BELOW, 2, false)}),
                   Action(ACTION_ATTACK, kSkillNone, 0, 10)}),
        MakeEnemy(kEnemySlime, "スライム", "ぷるぷるしている。", kClassSlime, 1, kItemNone,
                  kItemNone,
                  {Action(ACTION_ATTACK, kSkillNone, 1, 10),
                   Action(ACTION_QUICK, kSkillGuard, 2, 10,
                          {When(kSelf, STAT_HP, CMP_AT_MOST, 50, true), CanPay(2)})}),
        MakeEnemy(kEnemySoldier, "兵士", "黒騎士に従う兵士。", kClassSoldier, 4, kItemIronSpear,
                  kItemLeatherArmour,
                  {Action(ACTION_ATTACK, kSkillNone, 1, 8),
                   Action(ACTION_SKILL, kSkillPowerStrike, 1, 2, {CanPay(3)})}),
        darkKnight,
    };
}

}  // namespace sample
