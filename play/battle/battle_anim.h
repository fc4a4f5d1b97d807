#pragma once
// The battle's built-in animations: the combatants' sprite (sequence 0 idle,
// sequence 1 acting) and the action effect. Their durations are written for
// 60 frames per second; start-up scales them once for the running frame rate.

#include <span>

#include "engine/util/anim_pattern.h"

enum BattleSpriteSequence : int32_t {
    SPRITE_IDLE = 0,
    SPRITE_ACTING = 1,
};

// The end signal of the effect animation.
constexpr int32_t kEffectEnd = -4;

// Sets the step durations of the three sequences to their 60-fps durations
// times fpsScale, truncated toward zero; products beyond the int32 range
// (the idle hold above 60 fps) stay 2147483647. Call before any battle
// exists; repeating it scales from the 60-fps durations again.
void ScaleBattleAnimations(double fpsScale);

// The live tables the combatants' and the effect's patterns step through.
std::span<const AnimSequence> BattleSpriteTable();
std::span<const AnimSequence> BattleEffectTable();
