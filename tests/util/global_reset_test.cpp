/*
 * Registers three rebuild calls under numbers out of order and checks that ResetGlobals runs them
 * from the highest number to the lowest, whatever order they were registered in. A second test has
 * Rebuild replace an object that cannot be assigned, and checks that its address stays the same.
 */
#include "engine/util/global_reset.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

TEST(GlobalReset, RunsEveryRebuildTheLastBuiltFirst) {
    // Registered for the rest of this program: they only take notes.
    RegisterGlobalReset(1005, [] { Calls().push_back("surfaces"); });
    RegisterGlobalReset(1030, [] { Calls().push_back("scenes"); });
    RegisterGlobalReset(1001, [] { Calls().push_back("layer"); });
    Calls().clear();
    ResetGlobals();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"scenes", "surfaces", "layer"}));
}

// What cannot be assigned: a lock or an atomic inside.
struct Unassignable {
    explicit Unassignable(int start = 0) : value(start) { ++built; }
    ~Unassignable() { ++destroyed; }
    Unassignable& operator=(const Unassignable&) = delete;

    std::atomic<int> value;
    static inline int built = 0;
    static inline int destroyed = 0;
};

TEST(GlobalReset, RebuildDestroysAndBuildsInPlace) {
    Unassignable object(5);
    Unassignable* const address = &object;
    object.value = 9;
    // The counters are shared by all objects of the type, so only the change from here on shows
    // that Rebuild ran one destructor and one constructor.
    const int built = Unassignable::built, destroyed = Unassignable::destroyed;
    Rebuild(object, 3);
    EXPECT_EQ(&object, address);
    EXPECT_EQ(object.value, 3);
    EXPECT_EQ(Unassignable::built, built + 1);
    EXPECT_EQ(Unassignable::destroyed, destroyed + 1);
}

}  // namespace
