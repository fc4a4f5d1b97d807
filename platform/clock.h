#pragma once
// Millisecond clock and sleep. A test can put the whole process on a virtual
// clock that moves only when told (or by the sleeps themselves), so timed
// code runs deterministically.

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick count.
uint32_t TimeMs();
// Microseconds on a monotonic clock (frame timing, benchmarks).
uint64_t TimeUs();
void SleepMs(uint32_t ms);

// Virtual clock for tests: while on, TimeMs/TimeUs return the virtual time and
// SleepMs advances it instead of sleeping.
void UseVirtualClock(bool on, uint64_t startUs = 0);
void AdvanceVirtualClock(uint64_t us);

}  // namespace platform
