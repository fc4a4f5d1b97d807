#pragma once
// The six operations that change a game variable and the six comparisons
// that test one, as the game data stores their codes.

#include <cstdint>

enum VariableOperation {
    OP_SET = 0,
    OP_ADD = 1,
    OP_SUB = 2,
    OP_MUL = 3,
    OP_DIV = 4,      // truncated; a divisor of 0 leaves the variable
    OP_PERCENT = 5,  // (v x n) x 0.01, halves away from zero
};

enum Comparison {
    CMP_EQUAL = 0,
    CMP_NOT_EQUAL = 1,
    CMP_AT_LEAST = 2,
    CMP_AT_MOST = 3,
    CMP_ABOVE = 4,
    CMP_BELOW = 5,
};

// Every caller keeps variables in this range.
constexpr int32_t VARIABLE_MIN = -999999;
constexpr int32_t VARIABLE_MAX = 999999;

// Applies op with the operand n to v in wrapping 32-bit arithmetic, then
// limits v to [min, max] (the lower bound tested first). An unknown code only
// applies the limit.
void ApplyOperation(int32_t& v, int32_t n, int32_t op, int32_t min, int32_t max);

// a (the tested value) against b; an unknown code is false.
bool CompareInt(int32_t a, int32_t b, int32_t code);
bool CompareRealWithInt(double a, int32_t b, int32_t code);
