#pragma once
// An Ogg Vorbis stream decoded from a file held whole in memory, one frame
// at a time at the file's own rate: the left channel and the right one (both
// the one channel of a mono stream). What plays it (resampling, loop counts,
// volume, locking) is the Ogg voice's work above this layer.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

class VorbisDecoder {
public:
    // Takes the file's bytes. Null when they are not an Ogg Vorbis stream of
    // one channel or more at 1000 .. 384000 Hz.
    static std::unique_ptr<VorbisDecoder> Open(std::vector<uint8_t> file);

    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // The rate of the part being decoded (a chained stream may change it).
    int Rate() const;
    // The rate the file states for its current bitstream, 0 when unknown.
    int FileRate() const;
    // Frames decoded since the start of the pass.
    int64_t PositionFrames() const;

    // Back to the first frame, with the end forgotten.
    void Rewind();

    // The next frame, in out. At the end of the stream, when loop is set and
    // the pass gave frames, goes back to the first frame and sets startedOver
    // (a pass gives a frame first, so that happens once per call at most).
    // Otherwise, at the end or on damage it cannot skip, false, and false
    // from then on until Rewind.
    bool NextFrame(float out[2], bool loop, bool& startedOver);

    // The library's objects, made by Open.
    struct State;
    explicit VorbisDecoder(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> m_state;
};

}  // namespace platform::audio
