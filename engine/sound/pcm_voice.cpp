/*
 * Plays shared samples into the mixer's buffer from a position of its own. A voice is attached to
 * the mixer for its whole life; the control calls change its fields under the mixer lock, and
 * RenderAdd reads and advances them without locking, so its caller must already hold that lock.
 */
#include "engine/sound/pcm_voice.h"

#include <algorithm>

namespace sound {

PcmVoice::PcmVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<const PcmSamples> samples)
    : m_mixer(std::move(mixer)), m_samples(samples ? std::move(samples) : std::make_shared<PcmSamples>()) {
    m_mixer->Attach(this);
}

PcmVoice::~PcmVoice() { m_mixer->Detach(this); }

std::unique_ptr<PcmVoice> PcmVoice::Duplicate() const {
    auto copy = std::make_unique<PcmVoice>(m_mixer, m_samples);
    // Each of the two calls takes the mixer lock for itself; holding it here would deadlock, since
    // std::mutex is not recursive.
    copy->SetAttenuation(Attenuation());
    return copy;
}

void PcmVoice::Restart(bool loop) {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_pos = 0;
    m_loop = loop;
    m_playing = m_samples->Frames() > 0;
}

void PcmVoice::Stop() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_playing = false;
}

void PcmVoice::SetAttenuation(int32_t attenuationCdb) {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_attenuationCdb = std::clamp(attenuationCdb, kSilentCdb, 0);
    m_gain = AttenuationToGain(m_attenuationCdb);
}

int32_t PcmVoice::Attenuation() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_attenuationCdb;
}

bool PcmVoice::IsPlaying() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_playing;
}

size_t PcmVoice::PositionFrames() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_pos;
}

void PcmVoice::RenderAdd(float* lr, size_t frames, float*) {
    const size_t length = m_samples->Frames();
    const float* src = m_samples->lr.data();
    size_t done = 0;
    while (m_playing && done < frames) {
        // Each pass stops at the end of the samples. With 100 frames, position 90 and 30 wanted, a
        // loop mixes 10, wraps to 0 and mixes 20 more; a single play mixes 10 and stops.
        size_t n = std::min(frames - done, length - m_pos);
        // A silent voice skips the mixing but still advances, so it ends or loops on time.
        if (m_gain > 0.0f) {
            const float* s = src + 2 * m_pos;
            float* d = lr + 2 * done;
            for (size_t i = 0; i < 2 * n; ++i) d[i] += s[i] * m_gain;
        }
        m_pos += n;
        done += n;
        if (m_pos >= length) {
            m_pos = 0;
            if (!m_loop) {
                m_playing = false;
                m_pos = length;
            }
        }
    }
}

}  // namespace sound
