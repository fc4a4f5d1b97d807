/*
 * Describes the sample's fifteen characters as data: colour families, headgear, weapon and body
 * shape, with no painting done here. Each builder starts from the member defaults of Look, giving
 * just the name, and then overrides fields, so a field that is not assigned keeps its default
 * rather than being empty. SampleLooks gathers the results once, in a fixed order, and hands out a
 * reference to that one table.
 */
#include "tools/gamedata/sample/looks.h"

namespace sample {
namespace {

// Brown hair and blue clothes restate the defaults, so changing the defaults in Look would not
// change them here; the trim is not set and stays leather.
Look Swordsman() {
    Look l{"swordsman"};
    l.hair = kHairBrown;
    l.clothes = kTeamBlue;
    l.weapon = Weapon::Sword;
    l.cape = true;
    l.capeColour = kTeamRed;
    return l;
}
// No headColour is given, so the helmet takes the default steel, the same family as the clothes.
Look Knight() {
    Look l{"knight"};
    l.hair = kHairBlond;
    l.clothes = kSteel;
    l.trim = kTeamBlue;
    l.head = Headgear::Helmet;
    l.weapon = Weapon::Spear;
    l.armour = true;
    l.shield = true;
    return l;
}
Look Archer() {
    Look l{"archer"};
    l.hair = kHairBlond;
    l.clothes = kGreenCloth;
    l.head = Headgear::Hood;
    l.headColour = kGreenCloth;
    l.weapon = Weapon::Bow;
    return l;
}
Look Mage() {
    Look l{"mage"};
    l.hair = kHairDark;
    l.clothes = kPurple;
    l.trim = kGold;
    l.head = Headgear::PointedHat;
    l.headColour = kPurple;
    l.weapon = Weapon::Staff;
    l.robe = true;
    return l;
}
Look Cleric() {
    Look l{"cleric"};
    l.hair = kHairBlond;
    l.clothes = kWhiteCloth;
    l.trim = kGold;
    l.head = Headgear::Hood;
    l.headColour = kWhiteCloth;
    l.weapon = Weapon::Staff;
    l.robe = true;
    return l;
}
Look Thief() {
    Look l{"thief"};
    l.hair = kHairDark;
    l.clothes = kHairDark;
    l.trim = kTeamRed;
    l.head = Headgear::Bandana;
    l.headColour = kTeamRed;
    l.weapon = Weapon::Dagger;
    return l;
}
Look Fighter() {
    Look l{"axe fighter"};
    l.skin = kSkinTan;
    l.hair = kHairRed;
    l.clothes = kLeather;
    l.trim = kWood;
    l.weapon = Weapon::Axe;
    return l;
}
Look Soldier() {
    Look l{"soldier"};
    l.hair = kHairBrown;
    l.clothes = kTeamRed;
    l.head = Headgear::Helmet;
    l.weapon = Weapon::Spear;
    l.shield = true;
    return l;
}
Look Bandit() {
    Look l{"bandit"};
    l.skin = kSkinTan;
    l.hair = kHairDark;
    l.clothes = kDirt;
    l.trim = kLeather;
    l.head = Headgear::Bandana;
    l.headColour = kGreenCloth;
    l.weapon = Weapon::Axe;
    return l;
}
Look DarkMage() {
    Look l{"dark mage"};
    l.skin = kSkin;
    l.hair = kWhiteCloth;
    l.clothes = kHairDark;
    l.trim = kTeamRed;
    l.head = Headgear::Hood;
    l.headColour = kHairDark;
    l.weapon = Weapon::Staff;
    l.robe = true;
    return l;
}
Look Goblin() {
    Look l{"goblin"};
    l.skin = kGreenCloth;
    l.hair = kHairDark;
    l.clothes = kLeather;
    l.trim = kDirt;
    l.head = Headgear::Horns;
    l.headColour = kSand;
    l.weapon = Weapon::Club;
    return l;
}
Look Skeleton() {
    Look l{"skeleton"};
    l.skin = kWhiteCloth;
    l.hair = kWhiteCloth;
    l.clothes = kRock;
    l.trim = kStone;
    l.weapon = Weapon::Sword;
    l.shield = true;
    l.skull = true;
    return l;
}
// Skin, hair and trim keep the defaults of a person here; body is what tells this entry apart.
Look Slime() {
    Look l{"slime"};
    l.body = Body::Slime;
    l.clothes = kWater;
    return l;
}
Look Wolf() {
    Look l{"wolf"};
    l.body = Body::Wolf;
    l.clothes = kStone;
    l.trim = kWhiteCloth;
    return l;
}
Look DarkKnight() {
    Look l{"dark knight"};
    l.hair = kHairDark;
    l.clothes = kHairDark;
    l.trim = kGold;
    l.head = Headgear::Horns;
    l.headColour = kHairDark;
    l.weapon = Weapon::GreatSword;
    l.armour = true;
    l.cape = true;
    l.capeColour = kTeamRed;
    return l;
}

}  // namespace

// The local static is built on the first call and lives until the program ends, so callers may
// keep the reference. Indices run from 0, the swordsman, to 14, the dark knight, so inserting an
// entry shifts those after it. Too many entries would not compile, but one too few would leave a
// last Look with a null name, so the list and kPictureCount have to change together.
const std::array<Look, kPictureCount>& SampleLooks() {
    static const std::array<Look, kPictureCount> looks = {
        Swordsman(), Knight(),   Archer(), Mage(),     Cleric(), Thief(), Fighter(),   Soldier(),
        Bandit(),    DarkMage(), Goblin(), Skeleton(), Slime(),  Wolf(),  DarkKnight()};
    return looks;
}

}  // namespace sample
