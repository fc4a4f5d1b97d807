#pragma once
// The mixer: every sound of the program is summed here, into one stream of
// interleaved stereo float frames at the output rate.
//
// It has two faces. Game code works on sources (effect voices, Ogg voices,
// the MIDI stream), whose verbs take the mixer lock briefly. The device (or a
// test, with no device at all) calls Render, which holds the same lock while
// every attached source adds its share, so a source never changes under the
// audio thread. Render never allocates and never calls game code: sources
// only render and, at most, post a notice to a queue.
//
// Lock order: a player's own lock, then the mixer lock, then a stream's lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/output_device.h"

namespace sound {

// The rate the output device is asked for; the device may give another one,
// which then becomes the mixer's rate.
constexpr int kPreferredRate = 44100;

// One input of the mixer.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds frames of interleaved stereo into lr. Runs under the mixer lock.
    // scratch holds 2 * frames floats that the source may overwrite.
    virtual void RenderAdd(float* lr, size_t frames, float* scratch) = 0;
};

class Mixer final : public platform::audio::FrameSource {
public:
    // Render works in blocks of at most this many frames.
    static constexpr size_t kBlockFrames = 1024;

    explicit Mixer(int rate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return m_rate; }

    // Writes frames of interleaved stereo (2 * frames floats): the sum of
    // every source, limited to -1 .. 1.
    void Render(float* lr, size_t frames) override;

    // Total frames rendered so far.
    uint64_t RenderedFrames() const;

    void Attach(AudioSource* source);
    void Detach(AudioSource* source);
    // For sources that must do more under the lock than detaching.
    std::unique_lock<std::mutex> Guard() { return std::unique_lock<std::mutex>(m_lock); }
    void DetachLocked(AudioSource* source);

    std::mutex& Lock() { return m_lock; }

private:
    const int m_rate;
    mutable std::mutex m_lock;
    std::vector<AudioSource*> m_sources;
    std::vector<float> m_scratch;
    uint64_t m_rendered = 0;
};

// Linear gain of an attenuation in hundredths of a decibel: 10^(cdb / 2000),
// clamped to -10000 .. 0, where -10000 and below is silence.
float AttenuationToGain(int32_t attenuationCdb);

}  // namespace sound
