/*
 * Draws come from the script while it lasts and then from the generator; state, script and count
 * share one lock.
 */
#include "platform/random.h"

namespace platform {

void Random::Seed(uint32_t seed) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_state = seed;
    m_script.clear();
    m_draws = 0;
}

int Random::Next() {
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_draws;
    if (!m_script.empty()) {
        int v = m_script.front();
        m_script.pop_front();
        // Keeps the low 15 bits, so 32768 gives 0 and -1 gives 32767; m_state does not advance.
        return v & 0x7FFF;
    }
    // Unsigned overflow supplies the modulus. From state 1 the new state is 2745024, and the draw
    // is 41.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

void Random::Script(const std::vector<int>& values) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_script.assign(values.begin(), values.end());
    m_draws = 0;
}

uint64_t Random::Draws() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_draws;
}

Random& GameRandom() {
    static Random random;
    return random;
}

}  // namespace platform
