/*
 * Pins the arithmetic and the comparisons for variables, including what happens at the edges of
 * 32-bit integers. ApplyOperation changes a value in place: it computes with wrap-around first and
 * limits the result to a range afterwards. CompareInt and CompareRealWithInt pick their test by a
 * numeric code and answer false for the unknown codes tried here. The integer cases are tables run
 * through parameterised tests, so a new case is one more row.
 */
#include "data/variables.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

struct OperationCase {
    int32_t v, n, op;
    int32_t expected;  // after the limit to [-999999, 999999]
    // Rows that leave these out get the normal limit. Rows that pass INT_MIN and INT_MAX switch
    // the limit off in effect, so the raw wrapped result shows.
    int32_t min = VARIABLE_MIN, max = VARIABLE_MAX;
};

// googletest finds this by argument type and uses it to describe a failing row, so it has to stay
// in the same namespace as the struct.
void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << "v " << c.v << " op " << c.op << " n " << c.n << " in [" << c.min << ", " << c.max << "]";
}

class ApplyOperationCases : public testing::TestWithParam<OperationCase> {};

TEST_P(ApplyOperationCases, Result) {
    const OperationCase& c = GetParam();
    // The parameter is const and ApplyOperation writes its result into its first argument, hence
    // the copy.
    int32_t v = c.v;
    ApplyOperation(v, c.n, c.op, c.min, c.max);
    EXPECT_EQ(v, c.expected);
}

// Percent multiplies, then scales: 7 x 150 = 1050 gives 10.5, so 11. With the bounds 10 and 3 the
// value 0 is raised to 10 and stays there, as the upper bound is not applied after the lower one.
// INT_MAX + 1 under the normal limit ends at -999999, not 999999, because the wrap comes before
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Variables, ApplyOperationCases,
    testing::Values(
        OperationCase{5, 9, OP_SET, 9}, OperationCase{5, 9, OP_ADD, 14}, OperationCase{5, 9, OP_SUB, -4},
        OperationCase{5, 9, OP_MUL, 45},
        // Division truncates toward zero; a divisor of 0 leaves the value.
        OperationCase{-7, 2, OP_DIV, -3}, OperationCase{7, -2, OP_DIV, -3}, OperationCase{7, 0, OP_DIV, 7},
        OperationCase{2000000, 0, OP_DIV, 999999},
        // Percent: halves away from zero.
        OperationCase{7, 150, OP_PERCENT, 11}, OperationCase{-7, 150, OP_PERCENT, -11},
        OperationCase{50, 1, OP_PERCENT, 1}, OperationCase{-50, 1, OP_PERCENT, -1},
        OperationCase{49, 1, OP_PERCENT, 0},
        // Unknown codes change nothing but the limit still applies.
        OperationCase{1234, 5, 6, 1234}, OperationCase{1234, 5, -1, 1234}, OperationCase{5000000, 5, 6, 999999},
        OperationCase{-5000000, 5, 99, -999999},
        // The limit, lower bound first.
        OperationCase{999999, 1, OP_ADD, 999999}, OperationCase{-999999, 1, OP_SUB, -999999},
        OperationCase{5, 0, OP_SET, 10, 10, 3},
        // 32-bit wrap-around where the sum or product overflows.
        OperationCase{INT_MAX, 1, OP_ADD, INT_MIN, INT_MIN, INT_MAX}, OperationCase{INT_MAX, 1, OP_ADD, -999999},
        OperationCase{INT_MIN, 1, OP_SUB, INT_MAX, INT_MIN, INT_MAX},
        OperationCase{65536, 65536, OP_MUL, 0, INT_MIN, INT_MAX},
        OperationCase{0x40000000, 2, OP_MUL, INT_MIN, INT_MIN, INT_MAX},
        // The percent product wraps before the scaling: 2^30 x 4 is 0.
        OperationCase{0x40000000, 4, OP_PERCENT, 0, INT_MIN, INT_MAX},
        // INT_MIN / -1 does not trap: it wraps to INT_MIN.
        OperationCase{INT_MIN, -1, OP_DIV, INT_MIN, INT_MIN, INT_MAX},
        OperationCase{INT_MIN, -1, OP_DIV, -999999}));

struct CompareCase {
    int32_t a, b, code;
    bool expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.a << " code " << c.code << " " << c.b; }

class CompareIntCases : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareIntCases, Result) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareInt(c.a, c.b, c.code), c.expected);
}

// Code 6 is tried with equal and with unequal operands, so it can pass neither for equal nor for
// not equal. INT_MIN against INT_MAX rules out comparing by subtraction, where the difference
// would wrap to +1.
INSTANTIATE_TEST_SUITE_P(Variables, CompareIntCases,
                         testing::Values(CompareCase{3, 3, CMP_EQUAL, true}, CompareCase{3, 4, CMP_EQUAL, false},
                                         CompareCase{3, 4, CMP_NOT_EQUAL, true},
                                         CompareCase{3, 3, CMP_NOT_EQUAL, false},
                                         CompareCase{4, 3, CMP_AT_LEAST, true}, CompareCase{3, 3, CMP_AT_LEAST, true},
                                         CompareCase{2, 3, CMP_AT_LEAST, false}, CompareCase{3, 3, CMP_AT_MOST, true},
                                         CompareCase{4, 3, CMP_AT_MOST, false}, CompareCase{4, 3, CMP_ABOVE, true},
                                         CompareCase{3, 3, CMP_ABOVE, false}, CompareCase{2, 3, CMP_BELOW, true},
                                         CompareCase{3, 3, CMP_BELOW, false},
                                         // The tested value is on the left.
                                         CompareCase{-5, 5, CMP_BELOW, true}, CompareCase{INT_MIN, INT_MAX, CMP_BELOW, true},
                                         // Unknown codes are never true.
                                         CompareCase{3, 3, 6, false}, CompareCase{3, 4, 6, false},
                                         CompareCase{3, 3, -1, false}));

TEST(Variables, CompareRealWithInt) {
    EXPECT_TRUE(CompareRealWithInt(2.5, 2, CMP_ABOVE));
    EXPECT_TRUE(CompareRealWithInt(2.0, 2, CMP_EQUAL));
    EXPECT_FALSE(CompareRealWithInt(1.9, 2, CMP_AT_LEAST));
    EXPECT_TRUE(CompareRealWithInt(1.9, 2, CMP_BELOW));
    EXPECT_TRUE(CompareRealWithInt(2.0000001, 2, CMP_NOT_EQUAL));
    EXPECT_FALSE(CompareRealWithInt(2.0, 2, 6));
}

}  // namespace
