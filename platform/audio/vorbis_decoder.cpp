/*
 * Decodes an Ogg Vorbis file from memory into single stereo frames. Open gives the bytes to
 * vorbisfile through memory callbacks and checks the format; NextFrame hands out frames from the
 * current decoded block and reads another when it runs out. The position, the end flag and the
 * count of damaged stretches live in State, and Rewind resets them together. Nothing here locks,
 * so calls on one decoder must not overlap.
 */
#include "platform/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform::audio {
namespace {

// The most frames asked for in one read; the library may return fewer.
constexpr long kDecodeFrames = 512;
constexpr long kMinFileRate = 1000;
constexpr long kMaxFileRate = 384000;
constexpr int kMaxHoles = 16;

// Vorbis channel order puts the right front channel second only in mono,
// stereo and quadraphonic streams; otherwise third (L, C, R, ...).
int RightChannel(int channels) {
    if (channels <= 1) return 0;
    if (channels == 2 || channels == 4) return 1;
    return 2;
}

bool UsableInfo(const vorbis_info* info) {
    return info && info->channels >= 1 && info->rate >= kMinFileRate && info->rate <= kMaxFileRate;
}

}  // namespace

// The library holds this object's address as its data source, so it is allocated once and only its
// owning pointer moves.
struct VorbisDecoder::State {
    std::vector<uint8_t> bytes;
    size_t readPos = 0;
    OggVorbis_File file{};
    bool opened = false;

    int inRate = 0;
    int channels = 0;
    // Belongs to the library and is valid only until the next read or seek.
    float** pcm = nullptr;
    long pcmCount = 0;
    long pcmPos = 0;
    int64_t position = 0;
    bool producedSinceStart = false;
    bool ended = false;
    int holes = 0;

    ~State() {
        if (opened) ov_clear(&file);
    }

    static size_t Read(void* ptr, size_t size, size_t count, void* source) {
        auto* d = static_cast<State*>(source);
        if (size == 0) return 0;
        size_t left = d->bytes.size() - d->readPos;
        // Rounds down to whole items: with 10 bytes left and items of 4, two are copied and
        // readPos advances by 8.
        size_t items = std::min(count, left / size);
        if (items > 0) std::memcpy(ptr, d->bytes.data() + d->readPos, items * size);
        d->readPos += items * size;
        return items;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* d = static_cast<State*>(source);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(d->readPos)
                                                                   : static_cast<int64_t>(d->bytes.size());
        int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(d->bytes.size())) return -1;
        d->readPos = static_cast<size_t>(target);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<State*>(source)->readPos); }
};

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(std::vector<uint8_t> file) {
    auto state = std::make_unique<State>();
    state->bytes = std::move(file);
    // There is no close callback, as the bytes belong to State and go with it.
    ov_callbacks callbacks{&State::Read, &State::Seek, nullptr, &State::Tell};
    if (ov_open_callbacks(state.get(), &state->file, nullptr, 0, callbacks) != 0) return nullptr;
    // Set before the format check, so that a refused stream is still cleared by the destructor.
    state->opened = true;
    vorbis_info* info = ov_info(&state->file, -1);
    if (!UsableInfo(info)) return nullptr;
    state->inRate = static_cast<int>(info->rate);
    return std::make_unique<VorbisDecoder>(std::move(state));
}

VorbisDecoder::VorbisDecoder(std::unique_ptr<State> state) : m_state(std::move(state)) {}

VorbisDecoder::~VorbisDecoder() = default;

int VorbisDecoder::Rate() const { return m_state->inRate; }

int VorbisDecoder::FileRate() const {
    vorbis_info* info = ov_info(&m_state->file, -1);
    return info ? static_cast<int>(info->rate) : 0;
}

int64_t VorbisDecoder::PositionFrames() const { return m_state->position; }

void VorbisDecoder::Rewind() {
    State& s = *m_state;
    ov_pcm_seek(&s.file, 0);
    // Discards the rest of the decoded block, so the next frame comes from the new position.
    s.pcmCount = s.pcmPos = 0;
    s.position = 0;
    s.producedSinceStart = false;
    s.ended = false;
    s.holes = 0;
}

bool VorbisDecoder::NextFrame(float out[2], bool loop, bool& startedOver) {
    State& s = *m_state;
    // Repeats until a block has a frame left; a skipped hole or a return to the start also comes
    // round here.
    while (s.pcmPos >= s.pcmCount) {
        if (s.ended) return false;
        int link = 0;
        long n = ov_read_float(&s.file, &s.pcm, kDecodeFrames, &link);
        if (n > 0) {
            vorbis_info* info = ov_info(&s.file, link);
            // The format is tested again for each block, since a later link of a chained stream
            // may differ from the one Open saw.
            if (!UsableInfo(info)) {
                s.ended = true;
                return false;
            }
            s.channels = info->channels;
            s.inRate = static_cast<int>(info->rate);
            s.pcmCount = n;
            s.pcmPos = 0;
            s.producedSinceStart = true;
            continue;
        }
        // The count rises only on a hole. Past 16, the negative n also fails the loop test below,
        // and the stream ends.
        if (n == OV_HOLE && ++s.holes <= kMaxHoles) continue;
        // Requiring a frame since the start keeps an empty stream from seeking back for ever.
        if (n == 0 && s.producedSinceStart && loop) {
            ov_pcm_seek(&s.file, 0);
            s.position = 0;
            s.producedSinceStart = false;
            // Only ever set, never cleared here, so the caller clears it before the call.
            startedOver = true;
            continue;
        }
        s.ended = true;
        return false;
    }
    out[0] = s.pcm[0][s.pcmPos];
    out[1] = s.pcm[RightChannel(s.channels)][s.pcmPos];
    ++s.pcmPos;
    ++s.position;
    return true;
}

}  // namespace platform::audio
