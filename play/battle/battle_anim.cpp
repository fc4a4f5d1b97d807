/*
 * Keeps each animation table twice: a constant one with the 60-fps durations and a live copy that
 * the patterns read. Scaling goes from the constant table into the live one, so repeated calls do
 * not compound.
 */
#include "play/battle/battle_anim.h"

#include <cstdint>

namespace {

constexpr int32_t kHoldForever = 2147483647;

const AnimTable& Sprite60() {
    static const AnimTable table = {
        {{0, kHoldForever, 0}, {kAnimLoop, 0, 0}},
        {{0, 6, 0}, {1, 6, 0}, {2, 6, 0}, {kAnimJump, SPRITE_IDLE, 0}},
    };
    return table;
}

const AnimTable& Effect60() {
    static const AnimTable table = {
        {{0, 11, 0}, {1, 18, 0}, {kEffectEnd, 0, 0}},
    };
    return table;
}

// The live tables keep their storage for the whole run: patterns point into
// them, so scaling changes durations in place.
AnimTable& LiveSprite() {
    static AnimTable table = Sprite60();
    return table;
}

AnimTable& LiveEffect() {
    static AnimTable table = Effect60();
    return table;
}

// Writes only the durations, step by step. The live table must have the same shape as table60,
// which holds because it starts as its copy.
void ScaleInPlace(AnimTable& live, const AnimTable& table60, double fpsScale) {
    const AnimTable scaled = ScaleAnimTable(table60, fpsScale);
    for (size_t s = 0; s < live.size(); ++s)
        for (size_t i = 0; i < live[s].size(); ++i) live[s][i].duration = scaled[s][i].duration;
}

}  // namespace

void ScaleBattleAnimations(double fpsScale) {
    ScaleInPlace(LiveSprite(), Sprite60(), fpsScale);
    ScaleInPlace(LiveEffect(), Effect60(), fpsScale);
}

std::span<const AnimSequence> BattleSpriteTable() { return LiveSprite(); }
std::span<const AnimSequence> BattleEffectTable() { return LiveEffect(); }
