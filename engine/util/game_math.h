#pragma once
// Integer and percentage arithmetic of the game rules.
//
// The rules were written for a machine where signed 32-bit arithmetic wraps;
// where they rely on that, the wrap is written out with these helpers, and
// the divisions and double-to-int conversions that would trap are guarded.

#include <cmath>
#include <cstdint>
#include <limits>

namespace wrap {

constexpr int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t Neg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// Truncating division; a / 0 is 0 and INT_MIN / -1 wraps to INT_MIN.
constexpr int32_t Div(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return Neg(a);
    return a / b;
}
// Remainder with the sign of a; a % 0 is 0 and INT_MIN % -1 is 0.
constexpr int32_t Mod(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

}  // namespace wrap

// A double truncated toward zero into int32: NaN gives 0, values beyond the
// range give the nearest bound.
inline int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Halves away from zero: trunc(v + 0.5) for v >= 0, trunc(v - 0.5) below.
inline int32_t RoundHalfAway(double v) { return TruncToInt(v >= 0 ? v + 0.5 : v - 0.5); }

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// a x b / 100 to the nearest integer, halves away from zero. The product is
// taken in 64 bits (a 32-bit product would overflow for large values) and
// the result is clamped to int32.
int32_t PercentOf(int32_t a, int32_t b);

// True with n percent chance: rand() % 100 + 1 <= n.
bool PercentChance(int32_t n);
