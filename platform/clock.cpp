#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {
std::atomic<bool> g_virtual{false};
std::atomic<uint64_t> g_virtualUs{0};

uint64_t RealUs() {
    using namespace std::chrono;
    // steady_clock counts from boot on Linux, like the tick count the
    // random seed was taken from.
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

uint64_t TimeUs() { return g_virtual ? g_virtualUs.load() : RealUs(); }

uint32_t TimeMs() { return static_cast<uint32_t>(TimeUs() / 1000); }

void SleepMs(uint32_t ms) {
    if (g_virtual) {
        g_virtualUs += static_cast<uint64_t>(ms) * 1000;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(bool on, uint64_t startUs) {
    g_virtualUs = startUs;
    g_virtual = on;
}

void AdvanceVirtualClock(uint64_t us) { g_virtualUs += us; }

}  // namespace platform
