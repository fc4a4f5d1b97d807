/*
 * Sums the attached sources block by block and clamps the result. Sources are plain pointers the
 * mixer does not own, so each must be detached before it is destroyed.
 */
#include "engine/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace sound {

Mixer::Mixer(int rate) : m_rate(rate > 0 ? rate : kPreferredRate) {
    m_sources.reserve(64);
    // One scratch buffer serves all sources in turn, so its contents do not last from one to the
    // next.
    m_scratch.resize(kBlockFrames * 2);
}

void Mixer::Render(float* lr, size_t frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    while (frames > 0) {
        size_t n = std::min(frames, kBlockFrames);
        std::fill(lr, lr + 2 * n, 0.0f);
        for (AudioSource* source : m_sources) source->RenderAdd(lr, n, m_scratch.data());
        for (size_t i = 0; i < 2 * n; ++i) lr[i] = std::clamp(lr[i], -1.0f, 1.0f);
        lr += 2 * n;
        frames -= n;
        m_rendered += n;
    }
}

uint64_t Mixer::RenderedFrames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_rendered;
}

void Mixer::Attach(AudioSource* source) {
    std::lock_guard<std::mutex> guard(m_lock);
    // A source listed twice would be rendered twice per block and run at double speed.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void Mixer::Detach(AudioSource* source) {
    std::lock_guard<std::mutex> guard(m_lock);
    DetachLocked(source);
}

// The caller must hold m_lock, through Detach or Guard.
void Mixer::DetachLocked(AudioSource* source) {
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

float AttenuationToGain(int32_t attenuationCdb) {
    if (attenuationCdb <= -10000) return 0.0f;
    if (attenuationCdb >= 0) return 1.0f;
    // For example, -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, attenuationCdb / 2000.0));
}

}  // namespace sound
