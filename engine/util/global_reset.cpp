#include "engine/util/global_reset.h"

#include <algorithm>
#include <vector>

namespace {

struct Registered {
    int order;
    GlobalReset reset;
};

// Built at its first use, which may come before this file's own static
// initialisers run.
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

}  // namespace

bool RegisterGlobalReset(int order, GlobalReset reset) {
    Registry().push_back({order, reset});
    return true;
}

void ResetGlobals() {
    std::vector<Registered> all = Registry();
    std::stable_sort(all.begin(), all.end(), [](const Registered& a, const Registered& b) { return a.order > b.order; });
    for (const Registered& r : all) r.reset();
}
