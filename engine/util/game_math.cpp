/*
 * Takes percentages through a double and RoundHalfAway: 5 and 50 give 2.5, then 3.
 */
#include "engine/util/game_math.h"

#include "platform/random.h"

int32_t PercentOf(int32_t a, int32_t b) {
    int64_t p = static_cast<int64_t>(a) * static_cast<int64_t>(b);
    double scaled = static_cast<double>(p) * 0.01;
    return RoundHalfAway(scaled);
}

bool PercentChance(int32_t n) {
    int r = platform::Rand() % 100 + 1;
    return n >= r;
}
