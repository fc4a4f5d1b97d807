#pragma once
// One sound-effect buffer: shared PCM samples played from a position, once
// or looping, at an attenuation in hundredths of a decibel. Duplicates share
// the samples and keep their own position and volume. Every verb takes the
// mixer lock, so a voice never changes under the audio thread.

#include <cstdint>
#include <memory>

#include "engine/sound/mixer.h"
#include "engine/sound/pcm.h"

namespace sound {

constexpr int32_t kSilentCdb = -10000;

class PcmVoice final : public AudioSource {
public:
    PcmVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<const PcmSamples> samples);
    ~PcmVoice() override;
    PcmVoice(const PcmVoice&) = delete;
    PcmVoice& operator=(const PcmVoice&) = delete;

    // A new voice over the same samples, stopped, at this voice's volume.
    std::unique_ptr<PcmVoice> Duplicate() const;

    // Plays from the first frame: once, or looping.
    void Restart(bool loop);
    void Stop();
    // Clamped to -10000 .. 0.
    void SetAttenuation(int32_t attenuationCdb);
    int32_t Attenuation() const;

    bool IsPlaying() const;
    size_t PositionFrames() const;
    size_t LengthFrames() const { return m_samples->Frames(); }

    void RenderAdd(float* lr, size_t frames, float* scratch) override;

private:
    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<const PcmSamples> m_samples;
    // Guarded by the mixer lock.
    size_t m_pos = 0;
    bool m_playing = false;
    bool m_loop = false;
    int32_t m_attenuationCdb = 0;
    float m_gain = 1.0f;
};

}  // namespace sound
