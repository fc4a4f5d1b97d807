/*
 * Encodes samples in memory into a complete Ogg Vorbis stream. The 16-bit overload scales its
 * samples to floats and calls the float one, which sets up an Encoder, writes the three header
 * packets, and then feeds the samples in blocks. After each block, Encoder::Drain moves whatever
 * the codec has ready into the output. The order is fixed: headers before audio, and an end mark
 * with a last drain and flush after it.
 */
#include "platform/ogg_encode/ogg_encode.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace platform {
namespace {

// Any fixed number does: a stream of its own carries only one serial.
constexpr int kStreamSerial = 0x47414D45;
constexpr float kQuality = 0.3f;
constexpr int kBlockFrames = 1024;

// The page only points into the stream's own buffers, so its bytes are copied out before the next
// call on the stream.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the encoder's C state for one run and releases it in reverse order.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These record how far the setup came, so that an early return makes the destructor clear only
    // what was initialised.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves every finished block through the stream into out.
    void Drain(std::vector<uint8_t>& out) {
        // Each block is analysed, passed through the bitrate manager and taken back as packets,
        // and the packets are gathered into pages. A page comes out only when the stream has
        // enough for one; the rest waits inside it.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here, because the bitrate manager hands them out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(page, out);
            }
        }
    }
};

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                     float quality) {
    std::vector<uint8_t> out;
    // Tested before the division by channels.
    if (channels < 1 || rate <= 0) return out;
    // Rounds down, so samples left over after the last whole frame are not encoded.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, channels, rate, quality) != 0) return out;
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return out;
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dspReady = true;
    ogg_stream_init(&enc.stream, kStreamSerial);
    enc.streamReady = true;

    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &identification);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    // The headers stand on pages of their own, so audio starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(page, out);

    for (size_t pos = 0; pos < frames; pos += kBlockFrames) {
        // The last block may be short: 2500 frames go in as 1024, 1024 and 452.
        size_t n = std::min<size_t>(kBlockFrames, frames - pos);
        // The codec wants one array per channel, so the interleaved frames are split up here;
        // vorbis_analysis_wrote then says how many frames were really filled in.
        float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[(pos + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
        enc.Drain(out);
    }
    // Writing zero frames marks the end of the input. The codec then releases its remaining
    // blocks, and the flush after the drain forces out the last, partly filled page.
    vorbis_analysis_wrote(&enc.dsp, 0);
    enc.Drain(out);
    while (ogg_stream_flush(&enc.stream, &page) != 0) AppendPage(page, out);
    return out;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& monoSamples, int rate) {
    // Without this, an empty input would still give a stream made of headers.
    if (monoSamples.empty()) return {};
    std::vector<float> samples(monoSamples.size());
    // Dividing by 32768 keeps the full range within -1..1: -32768 becomes exactly -1, and 32767
    // just under 1.
    for (size_t i = 0; i < monoSamples.size(); ++i) samples[i] = monoSamples[i] / 32768.0f;
    return EncodeOggVorbis(samples, 1, rate, kQuality);
}

}  // namespace platform
