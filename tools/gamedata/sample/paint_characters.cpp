// Character.bmp: one row of three 48 x 48 battle frames per picture (stand,
// wind up, strike), facing left; the battle mirrors the cells for the party
// side, and the first frame doubles as the face of the status panels.

#include "tools/gamedata/sample/looks.h"
#include "tools/gamedata/sample/painters.h"
#include "tools/gamedata/sample/shading.h"

namespace sample {
namespace {

constexpr int kCell = 48;
// PoseOf and the three-entry tables of the slime and the wolf are tied to this count. The tables
// are indexed by frame without a check, so a fourth frame needs an entry in each of them.
constexpr int kFrames = 3;

// Where the body stands and how the weapon is held in each frame.
struct Pose {
    int shift;           // the whole figure, right is positive
    int stride;          // legs apart
    Point hand;          // of the weapon arm, relative to the body
    double weaponAngle;  // see Toward
};

// Frame 0 takes the default branch. The wind-up leans back by 2 pixels and the strike lunges 3
// forward with the widest stride. The hand is relative to the body and moves with the shift: in
// the strike it ends up at -3 + 10 = 7 from the cell's left side.
Pose PoseOf(int frame) {
    switch (frame) {
        case 1:
            return {2, 1, {26, 13}, 120.0};
        case 2:
            return {-3, 4, {10, 25}, -15.0};
        default:
            return {0, 2, {16, 29}, 80.0};
    }
}

// Weapons are built from distances along the angle, tip ahead of the hand and back behind it, so
// one drawing fits all poses. The bow ignores the angle, and frame matters to the staff and the
// bow alone.
void PaintWeapon(IndexedImage& img, Weapon weapon, Point hand, double angle, int frame) {
    const uint8_t steel = Shade(kSteel, kLight), wood = Shade(kWood, kMid);
    auto tip = [&](double len) { return Toward(hand.x, hand.y, angle, len); };
    auto back = [&](double len) { return Toward(hand.x, hand.y, angle + 180.0, len); };
    switch (weapon) {
        case Weapon::Sword:
        case Weapon::GreatSword: {
            bool great = weapon == Weapon::GreatSword;
            Point end = tip(great ? 22 : 15);
            ThickLine(img, hand.x, hand.y, end.x, end.y, great ? 3 : 2, steel);
            // The darker line runs down the middle of the blade and would vanish if it were drawn
            // before the thick steel one.
            img.Line(hand.x, hand.y, end.x, end.y, Shade(kSteel, kMid));
            // The guard crosses the blade at right angles, three pixels to each side of the hand.
            Point g0 = Toward(hand.x, hand.y, angle + 90, 3),
                  g1 = Toward(hand.x, hand.y, angle - 90, 3);
            img.Line(g0.x, g0.y, g1.x, g1.y, Shade(kGold, kMid));
            Point pommel = back(3);
            img.Line(hand.x, hand.y, pommel.x, pommel.y, Shade(kLeather, kMid));
            break;
        }
        case Weapon::Dagger: {
            Point end = tip(8);
            ThickLine(img, hand.x, hand.y, end.x, end.y, 2, steel);
            break;
        }
        case Weapon::Spear: {
            Point end = tip(18), butt = back(12);
            ThickLine(img, butt.x, butt.y, end.x, end.y, 2, wood);
            // The shaft ends 18 pixels ahead of the hand, and the point is a triangle from there
            // to 24, with a base reaching two pixels to either side.
            Point p = tip(24);
            Point s0 = Toward(end.x, end.y, angle + 90, 2),
                  s1 = Toward(end.x, end.y, angle - 90, 2);
            img.FillPolygon({{s0.x, s0.y}, {p.x, p.y}, {s1.x, s1.y}}, steel);
            break;
        }
        case Weapon::Axe: {
            // A bearded blade on the forward side of the haft's head.
            Point end = tip(15), butt = back(3), neck = tip(10);
            ThickLine(img, butt.x, butt.y, end.x, end.y, 2, wood);
            // The blade is joined to the haft between 10 and 15 pixels from the hand. Two pixels
            // are added at each outer end, so the far side spreads from 8 to 17 and flares like an
            // axe head.
            Point top = Toward(end.x, end.y, angle - 90, 6),
                  bottom = Toward(neck.x, neck.y, angle - 90, 7);
            Point edgeTop = Toward(top.x, top.y, angle, 2),
                  edgeBottom = Toward(bottom.x, bottom.y, angle + 180, 2);
            img.FillPolygon({{end.x, end.y},
                             {edgeTop.x, edgeTop.y},
                             {top.x, top.y},
                             {bottom.x, bottom.y},
                             {edgeBottom.x, edgeBottom.y},
                             {neck.x, neck.y}},
                            steel);
            img.Line(top.x, top.y, bottom.x, bottom.y, pal::kShine);
            break;
        }
        case Weapon::Club: {
            Point mid = tip(7), end = tip(13);
            ThickLine(img, hand.x, hand.y, mid.x, mid.y, 2, wood);
            // The second half of the club is twice as thick and starts where the thin grip ends.
            ThickLine(img, mid.x, mid.y, end.x, end.y, 4, wood);
            break;
        }
        case Weapon::Staff: {
            Point end = tip(16), butt = back(10);
            ThickLine(img, butt.x, butt.y, end.x, end.y, 2, wood);
            img.FillCircle(end.x, end.y, 2, Shade(kGold, kLight));
            img.Set(end.x, end.y, pal::kShine);
            if (frame == 2)
                for (int k = 0; k < 6; ++k) {
                    // Six sparks stand in a ring five pixels from the staff's head, 60 degrees
                    // apart, in the strike alone.
                    Point spark = Toward(end.x, end.y, k * 60.0, 5);
                    img.Set(spark.x, spark.y, pal::kHighlight);
                }
            break;
        }
        case Weapon::Bow: {
            // The bow stands upright in the front hand; the string is drawn
            // back to the chest in the wind-up.
            Point top{hand.x + 1, hand.y - 10}, bottom{hand.x + 1, hand.y + 10};
            for (int t = -10; t <= 10; ++t) {
                // The integer division bends the bow in steps: bulge is 3 in the middle, 2 at t =
                // 6, 1 at t = 8 and 0 at t = 10. At the ends the dark column therefore lies at
                // hand.x + 1, where the string is tied.
                int bulge = 3 - (t * t) / 30;
                img.Set(hand.x - bulge, hand.y + t, wood);
                img.Set(hand.x - bulge + 1, hand.y + t, Shade(kWood, kDark));
            }
            uint8_t string = pal::kPale;
            // When drawn, the string makes a corner seven pixels behind the hand, and the arrow
            // runs from that corner to its steel head in front of the bow. In the other frames the
            // string is straight and there is no arrow.
            if (frame == 1) {
                Point pull{hand.x + 7, hand.y};
                img.Line(top.x, top.y, pull.x, pull.y, string);
                img.Line(bottom.x, bottom.y, pull.x, pull.y, string);
                img.Line(pull.x, pull.y, hand.x - 6, hand.y, Shade(kWood, kLight));
                img.Set(hand.x - 7, hand.y, steel);
            } else {
                img.Line(top.x, top.y, bottom.x, bottom.y, string);
            }
            break;
        }
        case Weapon::None:
            break;
    }
}

void PaintHead(IndexedImage& img, const Look& look, int cx, int cy) {
    const uint8_t skin = Shade(look.skin, kMid);
    img.FillCircle(cx, cy, 6, skin);
    // A skull is finished here: it gets no hair, and any headgear in its look is ignored.
    if (look.skull) {
        img.FillRect(cx - 4, cy - 1, 2, 2, pal::kInk);
        img.FillRect(cx, cy - 1, 2, 2, pal::kInk);
        img.FillRect(cx - 4, cy + 4, 5, 1, Shade(look.skin, kDark));
        return;
    }
    // Hair over the crown and the back of the head (the figure looks left).
    uint8_t hair = Shade(look.hair, kMid);
    // Testing for the skin colour keeps the hair within the disc just painted. Headgear comes
    // later and covers this hair where the two meet.
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x)
            if (img.At(cx + x, cy + y) == skin && (y < -2 || (x > 1 && y < 3)))
                img.Set(cx + x, cy + y, hair);
    img.Set(cx - 3, cy, pal::kInk);
    img.Set(cx - 3, cy - 1, pal::kInk);
    img.Set(cx - 6, cy + 1, skin);  // the nose
    switch (look.head) {
        case Headgear::Helmet:
        case Headgear::Horns: {
            uint8_t metal = Shade(look.headColour, kMid);
            for (int y = -7; y <= -1; ++y)
                for (int x = -7; x <= 7; ++x)
                    if (x * x + y * y <= 49) img.Set(cx + x, cy + y, metal);
            img.FillRect(cx - 7, cy - 1, 15, 1, Shade(look.headColour, kDark));
            // The nose guard is drawn after the brim and crosses it.
            img.FillRect(cx - 5, cy - 1, 1, 4, metal);
            if (look.head == Headgear::Horns) {
                uint8_t horn = Shade(kSand, kLight);
                img.FillPolygon({{cx - 6, cy - 5}, {cx - 11, cy - 13}, {cx - 3, cy - 7}}, horn);
                img.FillPolygon({{cx + 5, cy - 6}, {cx + 9, cy - 14}, {cx + 7, cy - 4}}, horn);
            }
            break;
        }
        case Headgear::Hood: {
            uint8_t cloth = Shade(look.headColour, kMid);
            for (int y = -7; y <= 7; ++y)
                for (int x = -7; x <= 7; ++x) {
                    if (x * x + y * y > 52) continue;
                    // The opening spans x from -6 to 1 and y from -2 to 4. Hair lies above or
                    // behind that window, so the hood hides all of it and leaves the eye and nose
                    // free.
                    bool face = x < 2 && y > -3 && y < 5 && x > -7;
                    if (!face) img.Set(cx + x, cy + y, cloth);
                }
            break;
        }
        case Headgear::PointedHat: {
            uint8_t cloth = Shade(look.headColour, kMid);
            img.FillRect(cx - 9, cy - 4, 18, 2, cloth);
            img.FillPolygon(
                {{cx - 5, cy - 4}, {cx + 2, cy - 18}, {cx + 7, cy - 15}, {cx + 5, cy - 4}}, cloth);
            img.Set(cx + 6, cy - 15, Shade(kGold, kLight));
            break;
        }
        case Headgear::Bandana: {
            uint8_t cloth = Shade(look.headColour, kMid);
            img.FillRect(cx - 6, cy - 4, 13, 2, cloth);
            img.FillPolygon(
                {{cx + 6, cy - 4}, {cx + 11, cy - 1}, {cx + 9, cy + 1}, {cx + 6, cy - 2}}, cloth);
            break;
        }
        case Headgear::None:
            break;
    }
}

// Parts are painted from back to front: cape, legs, robe, back arm, torso, head, weapon arm,
// weapon and shield. Moving a step changes what covers what.
void PaintPerson(IndexedImage& img, const Look& look, int ox, int oy, int frame) {
    const Pose pose = PoseOf(frame);
    const int bx = ox + pose.shift;  // body origin
    const uint8_t clothes = Shade(look.clothes, kMid), trim = Shade(look.trim, kMid);
    if (look.cape)
        img.FillPolygon(
            {{bx + 26, oy + 18}, {bx + 31, oy + 18}, {bx + 37, oy + 42}, {bx + 27, oy + 43}},
            Shade(look.capeColour, kMid));
    // Legs: the back one first, boots in the trim colour.
    int legTop = oy + 31;
    // Armour decides first, so an armoured skeleton has steel legs; without armour its legs take
    // the bone colour in place of leather.
    uint8_t legColour =
        look.armour ? Shade(kSteel, kMid) : Shade(look.skull ? look.skin : kLeather, kMid);
    // The front leg moves by the full stride and the back leg by half of it. The standing figure,
    // with stride 2, has its legs at 17 and 26; in the strike, with stride 4, they are at 15 and
    // 27.
    int backLeg = bx + 25 + pose.stride / 2, frontLeg = bx + 19 - pose.stride;
    img.FillRect(backLeg, legTop, 4, 14, legColour);
    img.FillRect(frontLeg, legTop, 4, 14, legColour);
    img.FillRect(backLeg, oy + 41, 5, 4, trim);
    img.FillRect(frontLeg - 1, oy + 41, 5, 4, trim);
    // The robe comes after the legs and reaches below the boots, so it hides most of them.
    if (look.robe)
        img.FillPolygon(
            {{bx + 18, oy + 19}, {bx + 30, oy + 19}, {bx + 33, oy + 45}, {bx + 14, oy + 45}},
            clothes);
    // The back arm, then the torso over it.
    img.FillRect(bx + 28, oy + 19, 3, 10, Shade(look.clothes, kDark));
    img.FillRect(bx + 18, oy + 18, 12, 14, clothes);
    img.FillRect(bx + 18, oy + 29, 12, 2, trim);
    if (look.armour) {
        // The plate stops at row 26, which leaves the belt at rows 29 and 30 visible.
        img.FillRect(bx + 18, oy + 19, 12, 8, Shade(kSteel, kMid));
        img.FillEllipse(bx + 20, oy + 19, 4, 3, Shade(kSteel, kMid));
        img.FillEllipse(bx + 28, oy + 19, 3, 3, Shade(kSteel, kMid));
    }
    PaintHead(img, look, bx + 23, oy + 11);
    // The weapon arm from the shoulder to the hand.
    Point hand{bx + pose.hand.x, oy + pose.hand.y};
    ThickLine(img, bx + 21, oy + 20, hand.x, hand.y, 3, clothes);
    if (look.weapon != Weapon::Bow) PaintWeapon(img, look.weapon, hand, pose.weaponAngle, frame);
    // The fist is painted over the weapon so that it seems to grip it. A bow is left out above
    // because it is not held in this hand.
    img.FillCircle(hand.x, hand.y, 1, Shade(look.skin, kMid));
    if (look.weapon == Weapon::Bow) {
        // A bow is held at arm's length in front of the body.
        Point bowHand{bx + 12, oy + 24};
        PaintWeapon(img, look.weapon, bowHand, 0, frame);
        img.FillCircle(bowHand.x, bowHand.y, 1, Shade(look.skin, kMid));
    }
    if (look.shield) {
        int sx = bx + 19, sy = oy + 25;
        img.FillEllipse(sx, sy, 4, 6, Shade(kSteel, kMid));
        // The field takes the clothes' colour, except that a look with steel trim gets red.
        img.FillEllipse(sx, sy, 2, 4, Shade(look.trim == kSteel ? kTeamRed : look.clothes, kMid));
        img.Set(sx, sy, Shade(kGold, kLight));
    }
}

void PaintSlime(IndexedImage& img, const Look& look, int ox, int oy, int frame) {
    // The slime squashes and stretches instead of moving limbs: tall and narrow in the wind-up,
    // wide and flat when it strikes.
    static constexpr int kRx[3] = {14, 11, 17}, kRy[3] = {10, 13, 7}, kShift[3] = {0, 1, -4};
    int cx = ox + 24 + kShift[frame], foot = oy + 45;
    // The centre follows from the height, so the body stays on the ground while it changes shape:
    // 35, 32 and 38 rows below the top of the cell.
    int cy = foot - kRy[frame];
    const auto ramp = FamilyRamp(look.clothes);
    for (int y = -kRy[frame]; y <= kRy[frame]; ++y)
        for (int x = -kRx[frame]; x <= kRx[frame]; ++x) {
            double d = (x * x) / double(kRx[frame] * kRx[frame]) +
                       (y * y) / double(kRy[frame] * kRy[frame]);
            // Below the centre the ellipse is cut off at 0.9, which flattens the underside. The
            // lowest row painted is 44 in each frame, level with a person's boots.
            if (d > 1.0 || (y > 0 && d > 0.9)) continue;
            // The tone falls from 0.9 at the top to 0.1 at the bottom and by a further 0.01 for
            // each pixel to the right, so the upper left is at the high end of the ramp.
            double t = 0.9 - (y + kRy[frame]) / (2.0 * kRy[frame]) * 0.8 - x * 0.01;
            img.Set(cx + x, cy + y, DitherRamp(ramp.data(), 3, t, cx + x, cy + y));
        }
    img.FillEllipse(cx - kRx[frame] / 2, cy - kRy[frame] / 2, 2, 1, pal::kShine);
    img.FillRect(cx - 6, cy - 1, 2, 3, pal::kInk);
    img.FillRect(cx - 1, cy - 1, 2, 3, pal::kInk);
    img.Line(cx - 5, cy + 4, cx - 1, cy + 4, Shade(look.clothes, kDark));
}

void PaintWolf(IndexedImage& img, const Look& look, int ox, int oy, int frame) {
    static constexpr int kShiftX[3] = {0, 2, -5}, kShiftY[3] = {0, 2, -4};
    // The wolf crouches two pixels back and down before it leaps five forward and four up. All its
    // parts hang on this origin.
    int x0 = ox + kShiftX[frame], y0 = oy + kShiftY[frame];
    const uint8_t fur = Shade(look.clothes, kMid), belly = Shade(look.trim, kMid);
    // Tail, legs (stretched out in the leap), body, head with snout and ears.
    img.FillPolygon(
        {{x0 + 36, y0 + 27}, {x0 + 45, y0 + 21}, {x0 + 44, y0 + 26}, {x0 + 38, y0 + 31}}, fur);
    int legLen = frame == 2 ? 9 : frame == 1 ? 6 : 10;
    int legTop = y0 + 34;
    for (int lx : {x0 + 17, x0 + 21, x0 + 31, x0 + 35}) {
        // In the leap the two front legs slant forward and the two hind legs back, with x0 + 26
        // dividing the pairs. The leg lines then end at row 39 instead of 44, clear of the ground.
        int lean = frame == 2 ? (lx < x0 + 26 ? -4 : 4) : 0;
        ThickLine(img, lx, legTop, lx + lean, legTop + legLen, 3, fur);
    }
    img.FillEllipse(x0 + 27, y0 + 30, 12, 6, fur);
    img.FillEllipse(x0 + 26, y0 + 34, 8, 2, belly);
    img.FillCircle(x0 + 14, y0 + 25, 6, fur);
    img.FillPolygon({{x0 + 12, y0 + 23}, {x0 + 3, y0 + 27}, {x0 + 4, y0 + 30}, {x0 + 13, y0 + 30}},
                    fur);
    img.FillPolygon({{x0 + 14, y0 + 20}, {x0 + 16, y0 + 13}, {x0 + 19, y0 + 21}}, fur);
    img.FillPolygon({{x0 + 10, y0 + 21}, {x0 + 11, y0 + 14}, {x0 + 14, y0 + 20}}, fur);
    img.Set(x0 + 3, y0 + 27, pal::kInk);
    img.FillRect(x0 + 10, y0 + 24, 2, 1, pal::kAlarmRed);
    if (frame == 2) img.Line(x0 + 5, y0 + 30, x0 + 12, y0 + 31, pal::kShine);  // bared teeth
}

void PaintFigure(IndexedImage& img, const Look& look, int ox, int oy, int frame) {
    switch (look.body) {
        case Body::Person:
            PaintPerson(img, look, ox, oy, frame);
            break;
        case Body::Slime:
            PaintSlime(img, look, ox, oy, frame);
            break;
        case Body::Wolf:
            PaintWolf(img, look, ox, oy, frame);
            break;
    }
    // The body painters lay down mostly flat middle tones, and this shared step gives them their
    // light and dark rims. The ink goes on last, round the shaded figure.
    RimShadeAll(img, ox, oy, kCell, kCell);
    img.Outline(ox, oy, kCell, kCell, pal::kInk);
}

}  // namespace

IndexedImage PaintCharacters() {
    const auto& looks = SampleLooks();
    IndexedImage img(kCell * kFrames, kCell * kPictureCount, pal::kKey);
    // The row in the sheet is the index into the looks, so that list needs at least kPictureCount
    // entries and its order is the picture numbering.
    for (int g = 0; g < kPictureCount; ++g)
        for (int f = 0; f < kFrames; ++f) PaintFigure(img, looks[g], f * kCell, g * kCell, f);
    return img;
}

}  // namespace sample
