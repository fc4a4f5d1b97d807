// MapChara.bmp: the 32 x 32 map sprites, facing the player. Picture g has
// its party cell at (g / 15 x 64, g % 15 x 32) in the party's blue and its
// enemy cell 32 pixels to the right in the enemy's red. The player shifts
// the indices of a second copy by three for units that have acted, so only
// the three sprite shades of each family are used here (see palette.h).

#include <cstdlib>

#include "tools/gamedata/sample/looks.h"
#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"

namespace sample {
namespace {

// Draws each sample look as a small front-facing or side-on sprite, once in blue and once in red,
// straight onto the sheet. PaintMapFigure chooses a painter by body type and then shades and
// outlines the whole cell, so it must run once per cell, after which nothing more should be drawn
// there. The painters take the cell's top left corner as (ox, oy) and build the figure from back
// to front, later shapes covering earlier ones. A person also passes through the head and weapon
// painters; slimes and wolves use neither.
constexpr int kCell = 32;

void PaintHeldWeapon(IndexedImage& img, Weapon weapon, int ox, int oy) {
    const uint8_t steel = Shade(kSteel, kLight), wood = Shade(kWood, kMid);
    // The hand is the skin pixel at ox + 22, so weapons stand just right of it. The bow ignores hx
    // and goes to the other side of the body.
    const int hx = ox + 23;
    switch (weapon) {
        case Weapon::Sword:
            img.FillRect(hx, oy + 9, 2, 13, steel);
            img.FillRect(hx - 2, oy + 21, 6, 1, Shade(kGold, kMid));
            break;
        case Weapon::GreatSword:
            img.FillRect(hx, oy + 4, 3, 18, steel);
            img.FillRect(hx - 2, oy + 21, 7, 1, Shade(kGold, kMid));
            break;
        case Weapon::Dagger:
            img.FillRect(hx + 1, oy + 17, 2, 5, steel);
            break;
        case Weapon::Spear:
            img.FillRect(hx + 1, oy + 6, 1, 24, wood);
            img.FillPolygon({{hx - 1, oy + 7}, {hx + 1, oy + 1}, {hx + 4, oy + 7}}, steel);
            break;
        case Weapon::Axe:
            img.FillRect(hx + 1, oy + 12, 1, 14, wood);
            img.FillCircle(hx + 4, oy + 13, 3, steel);
            break;
        case Weapon::Club:
            img.FillRect(hx + 1, oy + 16, 1, 8, wood);
            img.FillEllipse(hx + 1, oy + 14, 2, 3, wood);
            break;
        case Weapon::Staff:
            img.FillRect(hx + 1, oy + 7, 1, 23, wood);
            img.FillCircle(hx + 1, oy + 6, 2, Shade(kGold, kLight));
            img.Set(hx + 1, oy + 6, pal::kShine);
            break;
        case Weapon::Bow:
            // Integer division turns the curve into steps: x is ox + 3 for t from -4 to 4, ox + 4
            // at 5 and 6 either way, and ox + 5 at the ends, next to the string at ox + 6.
            for (int t = -8; t <= 8; ++t) img.Set(ox + 6 - (3 - t * t / 22), oy + 22 + t, wood);
            img.Line(ox + 6, oy + 14, ox + 6, oy + 30, pal::kPale);
            break;
        case Weapon::None:
            break;
    }
}

void PaintFrontHead(IndexedImage& img, const Look& look, int cx, int cy) {
    const uint8_t skin = Shade(look.skin, kMid);
    img.FillCircle(cx, cy, 7, skin);
    // A skull leaves here, so its hair and headgear settings have no effect.
    if (look.skull) {
        img.FillRect(cx - 4, cy - 1, 3, 3, pal::kInk);
        img.FillRect(cx + 2, cy - 1, 3, 3, pal::kInk);
        img.FillRect(cx - 2, cy + 4, 5, 1, Shade(look.skin, kDark));
        return;
    }
    uint8_t hair = Shade(look.hair, kMid);
    // Hair recolours only pixels that still hold the skin index, which keeps it inside the round
    // head. It takes the rows above -2 and the two outer columns down to row 3: (6, 0) becomes
    // hair, (5, 0) stays face. It has to come before the eyes and headgear.
    for (int y = -7; y <= 7; ++y)
        for (int x = -7; x <= 7; ++x)
            if (img.At(cx + x, cy + y) == skin && (y < -2 || (std::abs(x) > 5 && y < 4)))
                img.Set(cx + x, cy + y, hair);
    img.FillRect(cx - 3, cy, 1, 2, pal::kInk);
    img.FillRect(cx + 3, cy, 1, 2, pal::kInk);
    switch (look.head) {
        case Headgear::Helmet:
        case Headgear::Horns: {
            // The dome has radius 8, one more than the head, so it hides the hair, and it stops at
            // row -2 to leave the eyes free. Horns are an addition to the same helmet.
            uint8_t metal = Shade(look.headColour, kMid);
            for (int y = -8; y <= -2; ++y)
                for (int x = -8; x <= 8; ++x)
                    if (x * x + y * y <= 64) img.Set(cx + x, cy + y, metal);
            img.FillRect(cx - 8, cy - 2, 17, 1, Shade(look.headColour, kDark));
            if (look.head == Headgear::Horns) {
                uint8_t horn = Shade(kSand, kLight);
                img.FillPolygon({{cx - 7, cy - 5}, {cx - 12, cy - 12}, {cx - 4, cy - 7}}, horn);
                img.FillPolygon({{cx + 7, cy - 5}, {cx + 12, cy - 12}, {cx + 4, cy - 7}}, horn);
            }
            break;
        }
        case Headgear::Hood: {
            // Covers the head except for an opening 9 wide and 8 high around the face. The limit
            // of 66 instead of 64 also lets in points such as (8, 1), which rounds off the sides.
            uint8_t cloth = Shade(look.headColour, kMid);
            for (int y = -8; y <= 8; ++y)
                for (int x = -8; x <= 8; ++x)
                    if (x * x + y * y <= 66 && !(std::abs(x) < 5 && y > -3 && y < 6))
                        img.Set(cx + x, cy + y, cloth);
            break;
        }
        case Headgear::PointedHat: {
            uint8_t cloth = Shade(look.headColour, kMid);
            img.FillRect(cx - 10, cy - 4, 21, 2, cloth);
            img.FillPolygon({{cx - 6, cy - 4}, {cx + 1, cy - 15}, {cx + 6, cy - 4}}, cloth);
            img.Set(cx + 1, cy - 14, Shade(kGold, kLight));
            break;
        }
        case Headgear::Bandana:
            img.FillRect(cx - 7, cy - 4, 15, 2, Shade(look.headColour, kMid));
            break;
        case Headgear::None:
            break;
    }
}

void PaintMapPerson(IndexedImage& img, const Look& look, Family team, int ox, int oy) {
    // Trim or a cape in the side's own family would vanish against the clothes, so it changes to
    // leather or gold. Red trim thus stays red on a blue unit but turns to leather on a red one.
    const uint8_t clothes = Shade(team, kMid),
                  trim = Shade(look.trim == team ? kLeather : look.trim, kMid);
    if (look.cape) {
        Family cape = look.capeColour == team ? kGold : look.capeColour;
        img.FillRect(ox + 8, oy + 17, 16, 11, Shade(cape, kMid));
    }
    // Armour wins over the skull: only an unarmoured skeleton shows legs in its skin colour.
    uint8_t legColour =
        look.armour ? Shade(kSteel, kMid) : Shade(look.skull ? look.skin : kLeather, kMid);
    img.FillRect(ox + 12, oy + 25, 3, 5, legColour);
    img.FillRect(ox + 17, oy + 25, 3, 5, legColour);
    img.FillRect(ox + 11, oy + 28, 4, 2, trim);
    img.FillRect(ox + 17, oy + 28, 4, 2, trim);
    // Drawn after the legs and boots to hide them, and before the arms and torso, which lie on
    // top.
    if (look.robe)
        img.FillPolygon(
            {{ox + 11, oy + 17}, {ox + 21, oy + 17}, {ox + 24, oy + 30}, {ox + 8, oy + 30}},
            clothes);
    img.FillRect(ox + 8, oy + 18, 3, 7, Shade(team, kDark));
    img.FillRect(ox + 21, oy + 18, 3, 7, Shade(team, kDark));
    img.FillRect(ox + 11, oy + 17, 10, 9, clothes);
    img.FillRect(ox + 11, oy + 24, 10, 1, trim);
    if (look.armour) img.FillRect(ox + 12, oy + 18, 8, 5, Shade(kSteel, kMid));
    img.Set(ox + 9, oy + 25, Shade(look.skin, kMid));
    img.Set(ox + 22, oy + 25, Shade(look.skin, kMid));
    PaintFrontHead(img, look, ox + 16, oy + 10);
    PaintHeldWeapon(img, look.weapon, ox, oy);
    if (look.shield) {
        img.FillEllipse(ox + 8, oy + 22, 3, 4, Shade(kSteel, kMid));
        img.FillEllipse(ox + 8, oy + 22, 1, 2, Shade(kGold, kMid));
    }
}

void PaintMapSlime(IndexedImage& img, Family team, int ox, int oy) {
    const auto ramp = FamilyRamp(team);
    // The look is not needed here: the slime's whole body takes the side's colour.
    int cx = ox + 16, cy = oy + 21;
    for (int y = -9; y <= 9; ++y)
        for (int x = -12; x <= 12; ++x) {
            double d = x * x / 144.0 + y * y / 81.0;
            // The tighter limit in the lower rows drops the bottom one, where d reaches 1, so the
            // slime ends at oy + 29, the row on which boots and paws also stand.
            if (d > 1.0 || (y > 2 && d > 0.85)) continue;
            double t = 0.95 - (y + 9) / 18.0 * 0.8;
            img.Set(cx + x, cy + y, DitherRamp(ramp.data(), 3, t, cx + x, cy + y));
        }
    img.FillEllipse(cx - 5, cy - 5, 2, 1, pal::kShine);
    img.FillRect(cx - 4, cy - 1, 2, 3, pal::kInk);
    img.FillRect(cx + 3, cy - 1, 2, 3, pal::kInk);
}

// Faces left. The fur comes from the look's clothes, so the collar is the only part that differs
// between the two sides and must be drawn over body and head.
void PaintMapWolf(IndexedImage& img, const Look& look, Family team, int ox, int oy) {
    const uint8_t fur = Shade(look.clothes, kMid);
    img.FillPolygon(
        {{ox + 23, oy + 19}, {ox + 30, oy + 12}, {ox + 29, oy + 18}, {ox + 25, oy + 23}}, fur);
    for (int lx : {ox + 9, ox + 12, ox + 20, ox + 23}) img.FillRect(lx, oy + 23, 2, 7, fur);
    img.FillEllipse(ox + 17, oy + 21, 8, 4, fur);
    img.FillCircle(ox + 9, oy + 14, 5, fur);
    img.FillPolygon({{ox + 7, oy + 12}, {ox + 1, oy + 16}, {ox + 2, oy + 18}, {ox + 8, oy + 18}},
                    fur);
    img.FillPolygon({{ox + 8, oy + 10}, {ox + 9, oy + 4}, {ox + 12, oy + 10}}, fur);
    img.FillPolygon({{ox + 5, oy + 11}, {ox + 5, oy + 5}, {ox + 8, oy + 10}}, fur);
    img.FillRect(ox + 11, oy + 17, 5, 2, Shade(team, kMid));  // collar in the side's colour
    img.Set(ox + 7, oy + 13, pal::kAlarmRed);
    img.Set(ox + 1, oy + 16, pal::kInk);
}

}  // namespace

void PaintMapFigure(IndexedImage& img, const Look& look, Family team, int ox, int oy) {
    switch (look.body) {
        case Body::Person:
            PaintMapPerson(img, look, team, ox, oy);
            break;
        case Body::Slime:
            PaintMapSlime(img, team, ox, oy);
            break;
        case Body::Wolf:
            PaintMapWolf(img, look, team, ox, oy);
            break;
    }
    RimShadeAll(img, ox, oy, kCell, kCell);
    img.Outline(ox, oy, kCell, kCell, pal::kInk);
}

IndexedImage PaintMapCharacters() {
    const auto& looks = SampleLooks();
    IndexedImage img(2 * kCell, kCell * kPictureCount, pal::kKey);
    for (int g = 0; g < kPictureCount; ++g) {
        int x = g / 15 * 64, y = g % 15 * kCell;
        // Needs at least kPictureCount looks, in the order of the picture numbers.
        PaintMapFigure(img, looks[g], kTeamBlue, x, y);
        PaintMapFigure(img, looks[g], kTeamRed, x + kCell, y);
    }
    return img;
}

}  // namespace sample
