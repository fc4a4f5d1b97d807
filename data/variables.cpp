/*
 * Changes a variable in place by an operation code and tests values by a comparison code. Both
 * comparison functions go through one template, so a code means the same for integers and reals.
 */
#include "data/variables.h"

#include "engine/util/game_math.h"

void ApplyOperation(int32_t& v, int32_t n, int32_t op, int32_t min, int32_t max) {
    switch (op) {
    case OP_SET: v = n; break;
    case OP_ADD: v = wrap::Add(v, n); break;
    case OP_SUB: v = wrap::Sub(v, n); break;
    case OP_MUL: v = wrap::Mul(v, n); break;
    case OP_DIV:
        // INT_MIN / -1 (only from a damaged file) wraps to INT_MIN.
        if (n != 0) v = wrap::Div(v, n);
        break;
    // The product wraps before it is scaled: v = 50 and n = 25 give 1250, then 12.5, and v becomes
    // 13.
    case OP_PERCENT: v = RoundHalfAway(static_cast<double>(wrap::Mul(v, n)) * 0.01); break;
    default: break;
    }
    if (v < min)
        v = min;
    else if (v > max)
        v = max;
}

namespace {

template <class A, class B>
bool Compare(A a, B b, int32_t code) {
    switch (code) {
    case CMP_EQUAL: return a == b;
    case CMP_NOT_EQUAL: return a != b;
    case CMP_AT_LEAST: return a >= b;
    case CMP_AT_MOST: return a <= b;
    case CMP_ABOVE: return a > b;
    case CMP_BELOW: return a < b;
    default: return false;
    }
}

}  // namespace

bool CompareInt(int32_t a, int32_t b, int32_t code) { return Compare(a, b, code); }

// A double holds every int32_t exactly, so widening b loses nothing.
bool CompareRealWithInt(double a, int32_t b, int32_t code) { return Compare(a, static_cast<double>(b), code); }
