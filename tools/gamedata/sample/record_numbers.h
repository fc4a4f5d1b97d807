#pragma once
// Record numbers of the sample game's database, and the progress flags and
// game variables its world map and events share. A record's number is its
// position in its table file, so each enum lists the table in file order.

#include <cstdint>

namespace sample {

// System.dat's lists.
enum Attribute {
    kAttrNone,
    kAttrFire,
    kAttrIce,
    kAttrThunder,
    kAttrHoly,
    kAttrDark,
    kAttributeCount
};
enum SkillCategory { kSkillCatArts, kSkillCatMagic, kSkillCatHoly, kSkillCategoryCount };
enum ItemCategory {
    kItemCatMedicine,
    kItemCatSword,
    kItemCatSpear,
    kItemCatBow,
    kItemCatAxe,
    kItemCatStaff,
    kItemCatArmour,
    kItemCatShield,
    kItemCatTreasure,
    kItemCategoryCount
};

// Land.dat.
enum Land {
    kLandGrass,
    kLandFlowers,
    kLandBush,
    kLandForest,
    kLandDenseForest,
    kLandHill,
    kLandMountain,
    kLandCliff,
    kLandWater,
    kLandShore,
    kLandSand,
    kLandRoad,
    kLandBridge,
    kLandSwamp,
    kLandStoneFloor,
    kLandBrickWall,
    kLandBattlement,
    kLandWoodFloor,
    kLandGate,  // closed: the fort's event opens it into stone floor
    kLandPillar,
    kLandCount
};

// Skill.dat; 0 is no skill.
enum Skill {
    kSkillNone,
    kSkillPowerStrike,
    kSkillAimedShot,
    kSkillFire,
    kSkillBlizzard,
    kSkillThunder,
    kSkillHeal,
    kSkillHoly,
    kSkillGuard,  // also a quick skill
    kSkillFocus,
    kSkillDarkBolt,  // enemies only
    kSkillBite,      // beasts only
    kSkillCount
};

// Item.dat; 0 is no item.
enum Item {
    kItemNone,
    kItemHerb,
    kItemSpringWater,
    kItemEther,
    kItemBronzeSword,
    kItemSteelSword,
    kItemDagger,
    kItemIronSpear,
    kItemHuntingBow,
    kItemIronAxe,
    kItemMageStaff,
    kItemFlameStaff,
    kItemLeatherArmour,
    kItemChainMail,
    kItemIronShield,
    kItemHolyRobe,
    kItemRuby,
    kItemEmberCrown,
    kItemCount
};

// Class.dat; 0 is the empty unit.
enum Class {
    kClassNone,
    kClassSwordsman,
    kClassKnight,
    kClassArcher,
    kClassMage,
    kClassCleric,
    kClassThief,
    kClassFighter,
    kClassSoldier,
    kClassBandit,
    kClassDarkMage,
    kClassGoblin,
    kClassSkeleton,
    kClassSlime,
    kClassWolf,
    kClassDarkKnight,
    kClassCount
};

// Friend.dat; 0 is the empty record the loader forces.
enum Friend {
    kFriendNone,
    kFriendAllen,      // the hero and leader
    kFriendLina,       // joins with him at a new game
    kFriendGald,       // in the hire list from the start
    kFriendMira,       // in the hire list from the start
    kFriendMercenary,  // in the hire list from the start, hired again and again
    kFriendSora,       // put in the hire list by the forest's villager
    kFriendElsa,       // freed from the fort's prison: joins the party
    kFriendCount
};

// Enemy.dat; 0 is never placed.
enum Enemy {
    kEnemyNone,
    kEnemyGoblin,
    kEnemyBandit,
    kEnemyDarkMage,
    kEnemySkeleton,
    kEnemyWolf,
    kEnemySlime,
    kEnemySoldier,
    kEnemyDarkKnight,
    kEnemyCount
};

// Progress flags set when a stage is cleared (flag 0 is always set).
inline constexpr int32_t kFlagForestCleared = 1;
inline constexpr int32_t kFlagFortCleared = 2;

// Game variables the events set (variable 0 would mean no condition).
inline constexpr int32_t kVarVillagerThanked = 1;
inline constexpr int32_t kVarGateOpened = 2;
inline constexpr int32_t kVarCrownFound = 3;

}  // namespace sample
