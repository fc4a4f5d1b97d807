#pragma once
// Rebuilding the long-lived objects, for tests. Every file that defines some
// (in the order of global_order.h) also defines one function that rebuilds
// them, in their stated order, as the program's start built them, and
// registers it here with its order. The test main runs every registered
// function before each test, so a test starts from the program's start
// whatever ran before it in the same process.
//
// A registration is a static initialiser in the same file as the objects, so
// a test program holds exactly the rebuilds of the objects it holds: a file
// it does not link registers nothing, and nothing of a higher library has to
// be linked for the test main to reach it.

#include <memory>
#include <utility>

using GlobalReset = void (*)();

// Called from a static initialiser beside the objects (order: their
// GlobalOrder); returns true so that it can initialise a constant.
bool RegisterGlobalReset(int order, GlobalReset reset);
// Runs every registered function, the highest order first: the order the
// objects are destroyed in, so that nothing still points into an object
// built before it when that object is rebuilt.
void ResetGlobals();

// Rebuilds an object in place, for those that cannot be assigned (a lock, a
// thread, an atomic): destroyed, then built again from args.
template <class T, class... Args>
void Rebuild(T& object, Args&&... args) {
    std::destroy_at(&object);
    std::construct_at(&object, std::forward<Args>(args)...);
}
