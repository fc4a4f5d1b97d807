#pragma once
// Cell numbers of the sample game's sheets, for the records that name them
// (land chips, world terrains, place icons, event graphics, category icons,
// effect cells, class pictures).

namespace sample {

// MapChip.bmp, 8 per row.
enum MapChip {
    kChipGrass,
    kChipFlowers,
    kChipBush,
    kChipForest,
    kChipDenseForest,
    kChipHill,
    kChipMountain,
    kChipCliff,
    kChipWater,
    kChipDeepWater,
    kChipShore,
    kChipSand,
    kChipRoad,
    kChipBridge,
    kChipSwamp,
    kChipSnow,
    kChipStoneFloor,
    kChipBrickWall,
    kChipBattlement,
    kChipWoodFloor,
    kChipRoof,
    kChipGate,
    kChipPillar,
    kChipLava,
    kMapChipCount
};

// WorldMapChip.bmp, 5 per row.
enum WorldChip {
    kWorldSea,
    kWorldPlains,
    kWorldForest,
    kWorldMountains,
    kWorldDesert,
    kWorldRoad,
    kWorldBridge,
    kWorldHills,
    kWorldSnow,
    kWorldSwamp,
    kWorldCoast,
    kWorldRiver,
    kWorldWasteland,
    kWorldVolcano,
    kWorldShallows,
    kWorldChipCount
};

// WorldEvent.bmp rows.
enum PlaceIcon {
    kIconVillage,
    kIconCastle,
    kIconTower,
    kIconCave,
    kIconShrine,
    kIconBattlefield,
    kPlaceIconCount
};

// Event.bmp pictures.
enum EventGraphic {
    kEventChest,
    kEventOpenChest,
    kEventSparkle,
    kEventSign,
    kEventVillager,
    kEventFlag,
    kEventDoor,
    kEventCrystal,
    kEventCampfire,
    kEventWell,
    kEventGrave,
    kEventBarrel,
    kEventPortal,
    kEventAlert,
    kEventStar,
    kEventGraphicCount
};

// Symbol.bmp, 16 x 16 icons in one row; icons 0..25 are also the letters a..z
// of the fonts.
enum SymbolIcon {
    kSymSword,
    kSymSpear,
    kSymAxe,
    kSymBow,
    kSymStaff,
    kSymDagger,
    kSymShield,
    kSymArmour,
    kSymHelmet,
    kSymRing,
    kSymPotion,
    kSymEther,
    kSymHerb,
    kSymBook,
    kSymGem,
    kSymCoin,
    kSymFire,
    kSymIce,
    kSymThunder,
    kSymHeal,
    kSymWind,
    kSymDarkness,
    kSymStar,
    kSymHeart,
    kSymSkull,
    kSymKey,
    kSymArrowUp,
    kSymArrowDown,
    kSymBoots,
    kSymFlag,
    kSymCrown,
    kSymClock,
    kSymbolCount
};

// Effect.bmp cells (128 x 48, two frames each).
enum EffectCell {
    kFxSlash,
    kFxFire,
    kFxIce,
    kFxThunder,
    kFxHeal,
    kFxHoly,
    kFxDark,
    kFxArrow,
    kEffectCellCount
};

// Character.bmp and MapChara.bmp picture numbers (a class's graphic).
enum Picture {
    kPicSwordsman,
    kPicKnight,
    kPicArcher,
    kPicMage,
    kPicCleric,
    kPicThief,
    kPicFighter,
    kPicSoldier,
    kPicBandit,
    kPicDarkMage,
    kPicGoblin,
    kPicSkeleton,
    kPicSlime,
    kPicWolf,
    kPicDarkKnight
};

}  // namespace sample
