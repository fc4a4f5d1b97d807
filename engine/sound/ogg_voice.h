#pragma once
// An Ogg Vorbis player: the whole file in memory, decoded in the audio
// callback, resampled to the output rate when the file's rate differs.
//
// Loading (opening the file and reading its headers) happens on the caller's
// thread outside the mixer lock; only the finished decoder is swapped in
// under it. Stopping keeps the position, so playing again continues where the
// tune stopped; Rewind goes back to the start. At the end of the stream the
// tune starts over while loops remain (kEndlessLoops never runs out), in the
// same buffer, with no gap; otherwise the voice stops at the end.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/mixer.h"

namespace sound {

constexpr int32_t kEndlessLoops = 2147483647;

class OggVoice final : public AudioSource {
public:
    explicit OggVoice(std::shared_ptr<Mixer> mixer);
    ~OggVoice() override;
    OggVoice(const OggVoice&) = delete;
    OggVoice& operator=(const OggVoice&) = delete;

    // Takes the file's bytes; false (and nothing loaded) when they are not an
    // Ogg Vorbis stream.
    bool Load(std::vector<uint8_t> file);
    // Drops the loaded tune.
    void Drop();
    bool IsLoaded() const;

    void Play();
    void Stop();
    void Rewind();
    void SetLoopCount(int32_t loops);
    // Linear level, limited to 0 .. 1.
    void SetVolume(float level);

    bool IsPlaying() const;
    // Frames of the file decoded so far (at the file's own rate).
    int64_t PositionFrames() const;
    int FileRate() const;

    void RenderAdd(float* lr, size_t frames, float* scratch) override;

    struct Playback;

private:
    std::shared_ptr<Mixer> m_mixer;
    // Guarded by the mixer lock.
    std::unique_ptr<Playback> m_playback;
    bool m_playing = false;
    int32_t m_loops = 0;
    float m_level = 1.0f;
};

}  // namespace sound
