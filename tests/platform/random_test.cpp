#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FirstValuesForAFixedSeed) {
    // seed := seed * 214013 + 2531011; value := (seed >> 16) & 0x7FFF.
    platform::Random r;
    r.Seed(1);
    EXPECT_EQ(r.Next(), 41);
    EXPECT_EQ(r.Next(), 18467);
    EXPECT_EQ(r.Next(), 6334);
    EXPECT_EQ(r.Next(), 26500);
    r.Seed(12345);
    EXPECT_EQ(r.Next(), 7584);
    EXPECT_EQ(r.Draws(), 1u);
}

TEST(Random, ScriptedValuesComeFirstAndAreCounted) {
    platform::Random r;
    r.Seed(1);
    r.Script({5, 32767, 32768 + 3});
    EXPECT_EQ(r.Next(), 5);
    EXPECT_EQ(r.Next(), 32767);
    EXPECT_EQ(r.Next(), 3);  // kept in range
    EXPECT_EQ(r.Next(), 41); // then the generator from its seed
    EXPECT_EQ(r.Draws(), 4u);
}

}  // namespace
