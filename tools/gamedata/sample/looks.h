#pragma once
// The sample game's fifteen character pictures: what each looks like, shared
// by the battle sheet (48 x 48 side view, Character.bmp) and the map sheet
// (32 x 32 front view, MapChara.bmp), so a class reads the same in both.

#include <array>

#include "tools/gamedata/sample/indexed_image.h"
#include "tools/gamedata/sample/palette.h"

namespace sample {

enum class Body { Person, Slime, Wolf };
enum class Weapon { None, Sword, Spear, Bow, Staff, Axe, Dagger, Club, GreatSword };
enum class Headgear { None, Helmet, Hood, PointedHat, Bandana, Horns };

struct Look {
    const char* name;  // what the picture shows, for the reader of the table
    Body body = Body::Person;
    Family skin = kSkin;
    Family hair = kHairBrown;
    Family clothes = kTeamBlue;  // tunic or robe; the team colour on the map
    Family trim = kLeather;      // belt, boots, sleeves
    Headgear head = Headgear::None;
    Family headColour = kSteel;
    Weapon weapon = Weapon::None;
    bool robe = false;
    bool armour = false;
    bool shield = false;
    bool cape = false;
    Family capeColour = kTeamRed;
    bool skull = false;
};

constexpr int kPictureCount = 15;
const std::array<Look, kPictureCount>& SampleLooks();

// The 32 x 32 map sprite of a look with its clothes in the side's colour,
// shaded and outlined, at (ox, oy). The event graphics draw villagers so.
void PaintMapFigure(IndexedImage& img, const Look& look, Family side, int ox, int oy);

}  // namespace sample
