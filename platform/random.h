#pragma once
// The process-wide random generator.
//
// Game data was balanced for a 15-bit generator: values 0..32767 from the
// linear congruential rule seed := seed * 214013 + 2531011 (mod 2^32),
// result (seed >> 16) & 0x7FFF. The game thread and the event thread both
// draw from it, so it is guarded by a lock. Tests seed it, or feed it a
// script of values and count the draws.

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

class Random {
public:
    static constexpr int kMax = 32767;

    void Seed(uint32_t seed);
    int Next();  // 0..32767

    // The next draws return these values (each taken modulo 32768) in order;
    // after them the generator continues from its seed.
    void Script(const std::vector<int>& values);
    // Number of draws since the last Seed or Script.
    uint64_t Draws() const;

private:
    mutable std::mutex m_lock;
    uint32_t m_state = 1;
    std::deque<int> m_script;
    uint64_t m_draws = 0;
};

// The generator every game rule draws from.
Random& GameRandom();
// rand()-style access to it.
inline int Rand() { return GameRandom().Next(); }

}  // namespace platform
