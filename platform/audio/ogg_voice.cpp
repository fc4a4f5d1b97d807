/*
 * Plays an Ogg Vorbis file held in memory as one voice of the mixer. Load opens the bytes through
 * vorbisfile with callbacks that read from memory, and Play lets RenderAdd pull frames. RenderAdd
 * asks the decoder for output frames, which it interpolates from input frames, refilling them
 * block by block and looping at the end. The control methods take the mixer's lock; RenderAdd
 * takes none, so it has to be called with that lock held.
 */
#include "platform/audio/ogg_voice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform::audio {
namespace {

constexpr long kDecodeFrames = 512;
constexpr long kMinFileRate = 1000;
constexpr long kMaxFileRate = 384000;
// Damaged stretches skipped since the last Rewind; the 17th ends the tune. Looping does not reset
// the count.
constexpr int kMaxHoles = 16;

// Vorbis channel order puts the right front channel second only in mono,
// stereo and quadraphonic streams; otherwise third (L, C, R, ...).
int RightChannel(int channels) {
    if (channels <= 1) return 0;
    if (channels == 2 || channels == 4) return 1;
    return 2;
}

}  // namespace

// The vorbisfile handle keeps this object's address for its callbacks, so a Decoder stays where it
// was allocated and only the pointer to it is swapped.
struct OggVoice::Decoder {
    std::vector<uint8_t> bytes;
    size_t readPos = 0;
    OggVorbis_File file{};
    // Set once the open succeeds. A failed open has already cleared the handle, so the destructor
    // must not clear it again.
    bool opened = false;

    int inRate = 0;
    int outRate = 0;
    int channels = 0;
    // Points into the library's own buffers, one array per channel, and holds only until the next
    // read or seek.
    float** pcm = nullptr;
    long pcmCount = 0;
    long pcmPos = 0;
    // Counts input frames taken at the file's rate, not output frames. When resampling it runs
    // slightly ahead of the sound, as b is read in advance.
    int64_t position = 0;
    bool producedSinceStart = false;
    bool ended = false;
    // Set when the resampler has no further frame for b; ended says the same of the input.
    bool drained = false;
    int holes = 0;

    // Resampler: output frame between input frames a and b at phase / outRate.
    bool primed = false;
    // Kept as an integer so that no rounding error builds up. From 22050 to 44100 Hz it goes 0,
    // 22050, then 44100, which wraps to 0 and moves on one input frame.
    uint64_t phase = 0;
    float a[2] = {};
    float b[2] = {};

    ~Decoder() {
        if (opened) ov_clear(&file);
    }

    // Works like fread: whole items only, and 0 at the end of the bytes, which the library takes
    // as end of file.
    static size_t Read(void* ptr, size_t size, size_t count, void* source) {
        auto* d = static_cast<Decoder*>(source);
        if (size == 0) return 0;
        size_t left = d->bytes.size() - d->readPos;
        size_t items = std::min(count, left / size);
        if (items > 0) std::memcpy(ptr, d->bytes.data() + d->readPos, items * size);
        d->readPos += items * size;
        return items;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* d = static_cast<Decoder*>(source);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(d->readPos)
                                                                   : static_cast<int64_t>(d->bytes.size());
        int64_t target = base + offset;
        // The position just past the last byte is allowed, since the library seeks to the end to
        // learn the length. A refused seek leaves readPos as it was.
        if (target < 0 || target > static_cast<int64_t>(d->bytes.size())) return -1;
        d->readPos = static_cast<size_t>(target);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<Decoder*>(source)->readPos); }

    void Rewind() {
        ov_pcm_seek(&file, 0);
        // An empty block makes the next NextInput decode afresh instead of handing out frames from
        // before the seek.
        pcmCount = pcmPos = 0;
        position = 0;
        producedSinceStart = false;
        ended = false;
        drained = false;
        holes = 0;
        primed = false;
        phase = 0;
    }

    // The next frame of the file, starting over at the end while loops remain.
    bool NextInput(float out[2], int32_t& loops) {
        while (pcmPos >= pcmCount) {
            if (ended) return false;
            int link = 0;
            long n = ov_read_float(&file, &pcm, kDecodeFrames, &link);
            if (n > 0) {
                vorbis_info* info = ov_info(&file, link);
                // Checked for each block, because a chained stream can change channels and rate
                // from one link to the next.
                if (!info || info->channels < 1 || info->rate < kMinFileRate || info->rate > kMaxFileRate) {
                    ended = true;
                    return false;
                }
                channels = info->channels;
                inRate = static_cast<int>(info->rate);
                pcmCount = n;
                pcmPos = 0;
                producedSinceStart = true;
                continue;
            }
            if (n == OV_HOLE && ++holes <= kMaxHoles) continue;
            // A pass that gave no frames is not repeated, or this loop would never end. The count
            // is the voice's own m_loops, used up as it plays: 2 gives three passes.
            if (n == 0 && producedSinceStart && loops > 0) {
                if (loops != kEndlessLoops) --loops;
                ov_pcm_seek(&file, 0);
                position = 0;
                producedSinceStart = false;
                continue;
            }
            ended = true;
            return false;
        }
        out[0] = pcm[0][pcmPos];
        out[1] = pcm[RightChannel(channels)][pcmPos];
        ++pcmPos;
        ++position;
        return true;
    }

    // The next output frame; false at the end of the tune.
    bool NextOutput(float out[2], int32_t& loops) {
        if (drained) return false;
        if (inRate == outRate) {
            primed = false;
            return NextInput(out, loops);
        }
        if (!primed) {
            if (!NextInput(a, loops)) return false;
            // A tune of a single frame has nothing to interpolate towards, so that frame is held.
            if (!NextInput(b, loops)) std::copy(a, a + 2, b);
            primed = true;
            phase = 0;
        }
        float t = static_cast<float>(phase) / static_cast<float>(outRate);
        out[0] = a[0] + (b[0] - a[0]) * t;
        out[1] = a[1] + (b[1] - a[1]) * t;
        phase += static_cast<uint64_t>(inRate);
        // May step several times: from 44100 to 22050 Hz each output frame uses up two input
        // frames.
        while (phase >= static_cast<uint64_t>(outRate)) {
            phase -= static_cast<uint64_t>(outRate);
            std::copy(b, b + 2, a);
            if (!NextInput(b, loops)) {
                // The frame already worked out is still returned; the next call reports the end.
                drained = true;
                break;
            }
        }
        return true;
    }
};

OggVoice::OggVoice(std::shared_ptr<Mixer> mixer) : m_mixer(std::move(mixer)) { m_mixer->Attach(this); }

OggVoice::~OggVoice() {
    // Detached before the decoder is destroyed, so that the mixer does not render from a voice
    // losing its data.
    m_mixer->Detach(this);
    m_decoder.reset();
}

// Opens and checks the file before taking the lock, so mixing is not held up meanwhile. On failure
// the previous tune stays loaded and goes on playing; on success the voice is stopped and needs
// Play.
bool OggVoice::Load(std::vector<uint8_t> file) {
    auto decoder = std::make_unique<Decoder>();
    decoder->bytes = std::move(file);
    ov_callbacks callbacks{&Decoder::Read, &Decoder::Seek, nullptr, &Decoder::Tell};
    if (ov_open_callbacks(decoder.get(), &decoder->file, nullptr, 0, callbacks) != 0) return false;
    decoder->opened = true;
    vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info || info->channels < 1 || info->rate < kMinFileRate || info->rate > kMaxFileRate) return false;
    decoder->inRate = static_cast<int>(info->rate);
    decoder->outRate = m_mixer->Rate();
    {
        std::lock_guard<std::mutex> guard(m_mixer->Lock());
        std::swap(m_decoder, decoder);
        m_playing = false;
    }
    return true;  // the old decoder goes here, outside the lock
}

void OggVoice::Drop() {
    // Declared outside the locked block, so the old decoder is destroyed after the lock is
    // released.
    std::unique_ptr<Decoder> old;
    {
        std::lock_guard<std::mutex> guard(m_mixer->Lock());
        std::swap(old, m_decoder);
        m_playing = false;
    }
}

bool OggVoice::IsLoaded() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    return m_decoder != nullptr;
}

// Continues from the current position. A tune that has run to its end needs Rewind first, or the
// next render stops it again.
void OggVoice::Play() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_playing = m_decoder != nullptr;
}

void OggVoice::Stop() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    m_playing = false;
}

void OggVoice::Rewind() {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    if (m_decoder) m_decoder->Rewind();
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
    return m_decoder ? m_decoder->position : 0;
}

int OggVoice::FileRate() const {
    std::lock_guard<std::mutex> guard(m_mixer->Lock());
    if (!m_decoder) return 0;
    vorbis_info* info = ov_info(&m_decoder->file, -1);
    return info ? static_cast<int>(info->rate) : 0;
}

// Adds to what lr already holds. When the tune ends partway, the remaining frames keep their
// contents and the voice stops itself.
void OggVoice::RenderAdd(float* lr, size_t frames, float*) {
    if (!m_playing || !m_decoder) return;
    for (size_t i = 0; i < frames; ++i) {
        float frame[2];
        if (!m_decoder->NextOutput(frame, m_loops)) {
            m_playing = false;
            return;
        }
        lr[2 * i] += frame[0] * m_level;
        lr[2 * i + 1] += frame[1] * m_level;
    }
}

}  // namespace platform::audio
