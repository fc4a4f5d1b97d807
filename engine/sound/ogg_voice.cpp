/*
 * Streams a decoded Vorbis file into the mixer, converting its sample rate by linear
 * interpolation. RenderAdd pulls output frames from Playback, which pulls input frames from the
 * decoder and counts the loops down. The voice has no lock of its own: its methods take the
 * mixer's, which the audio thread holds while rendering. It is attached from construction to
 * destruction and adds nothing while stopped or empty.
 */
#include "engine/sound/ogg_voice.h"

#include <algorithm>

#include "platform/audio/vorbis_decoder.h"

namespace sound {

// The decoder and the resampler that brings its frames to the output rate.
struct OggVoice::Playback {
    std::unique_ptr<platform::audio::VorbisDecoder> vorbis;
    int outRate = 0;
    // Set once the resampler runs out of input; the next NextOutput then reports the end.
    bool drained = false;

    // Resampler: output frame between input frames a and b at phase / outRate.
    bool primed = false;
    uint64_t phase = 0;
    float a[2] = {};
    float b[2] = {};

    void Rewind() {
        vorbis->Rewind();
        drained = false;
        // Makes the next output fetch a and b anew, so no frame from the old position is blended
        // in. The loops already used up are not given back.
        primed = false;
        phase = 0;
    }

    // The next frame of the file, starting over at the end while loops remain.
    bool NextInput(float out[2], int32_t& loops) {
        bool startedOver = false;
        const bool got = vorbis->NextFrame(out, loops > 0, startedOver);
        // Each restart uses up one loop, so a count of 2 plays the tune three times; the endless
        // value is never reduced.
        if (startedOver && loops != kEndlessLoops) --loops;
        return got;
    }

    // The next output frame; false at the end of the tune.
    bool NextOutput(float out[2], int32_t& loops) {
        if (drained) return false;
        if (vorbis->Rate() == outRate) {
            primed = false;
            return NextInput(out, loops);
        }
        if (!primed) {
            if (!NextInput(a, loops)) return false;
            // A file of a single frame has no second one, so the first is held.
            if (!NextInput(b, loops)) std::copy(a, a + 2, b);
            primed = true;
            phase = 0;
        }
        const int inRate = vorbis->Rate();
        float t = static_cast<float>(phase) / static_cast<float>(outRate);
        out[0] = a[0] + (b[0] - a[0]) * t;
        out[1] = a[1] + (b[1] - a[1]) * t;
        // Advances by inRate / outRate input frames. From 22050 to 44100 Hz, t goes 0, 0.5, 0 and
        // the pair shifts every second output. From 96000 Hz, the first step shifts twice and
        // leaves 96000 - 88200 = 7800. After the loop phase is below outRate, so t stays under 1,
        // unless the input has ended.
        phase += static_cast<uint64_t>(inRate);
        while (phase >= static_cast<uint64_t>(outRate)) {
            phase -= static_cast<uint64_t>(outRate);
            std::copy(b, b + 2, a);
            if (!NextInput(b, loops)) {
                drained = true;
                break;
            }
        }
        return true;
    }
};

OggVoice::OggVoice(std::shared_ptr<Mixer> mixer) : m_mixer(std::move(mixer)) { m_mixer->Attach(this); }

OggVoice::~OggVoice() {
    // Detach waits for the mixer lock, so a render in progress finishes first and none can reach
    // the playback once it is freed.
    m_mixer->Detach(this);
    m_playback.reset();
}

bool OggVoice::Load(std::vector<uint8_t> file) {
    auto vorbis = platform::audio::VorbisDecoder::Open(std::move(file));
    // On failure the tune loaded before stays, along with its playing state.
    if (!vorbis) return false;
    auto playback = std::make_unique<Playback>();
    playback->vorbis = std::move(vorbis);
    playback->outRate = m_mixer->Rate();
    {
        std::lock_guard<std::mutex> guard(m_mixer->Lock());
        std::swap(m_playback, playback);
        m_playing = false;
    }
    return true;  // the old tune goes here, outside the lock
}

void OggVoice::Drop() {
    // Declared outside the locked block so that the decoder is freed after the lock is released
    // and does not hold up the audio thread.
    std::unique_ptr<Playback> old;
    {
        std::lock_guard<std::mutex> guard(m_mixer->Lock());
        std::swap(old, m_playback);
        m_playing = false;
    }
}

bool OggVoice::IsLoaded() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_playback != nullptr;
}

void OggVoice::Play() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    // With nothing loaded the voice stays stopped.
    m_playing = m_playback != nullptr;
}

void OggVoice::Stop() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_playing = false;
}

void OggVoice::Rewind() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    if (m_playback) m_playback->Rewind();
}

void OggVoice::SetLoopCount(int32_t loops) {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_loops = std::max(loops, 0);
}

void OggVoice::SetVolume(float level) {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_level = std::clamp(level, 0.0f, 1.0f);
}

bool OggVoice::IsPlaying() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_playing;
}

int64_t OggVoice::PositionFrames() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_playback ? m_playback->vorbis->PositionFrames() : 0;
}

int OggVoice::FileRate() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_playback ? m_playback->vorbis->FileRate() : 0;
}

// The mixer already holds its lock here, so taking it again would deadlock. m_loops is passed by
// reference, so the countdown carries over from block to block.
void OggVoice::RenderAdd(float* lr, size_t frames, float*) {
    if (!m_playing || !m_playback) return;
    for (size_t i = 0; i < frames; ++i) {
        float frame[2];
        if (!m_playback->NextOutput(frame, m_loops)) {
            // At the end of the tune the voice stops itself; the rest of the block keeps what
            // other sources have added.
            m_playing = false;
            return;
        }
        lr[2 * i] += frame[0] * m_level;
        lr[2 * i + 1] += frame[1] * m_level;
    }
}

}  // namespace sound
