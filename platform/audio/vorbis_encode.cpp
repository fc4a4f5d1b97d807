// Test support: a small Ogg Vorbis encoder, so that tests and benchmarks
// make their Ogg files with code instead of carrying binaries.
#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>

#include "platform/audio/ogg_voice.h"

namespace platform::audio {
namespace {

// Copies the page at once, because its header and body point into libogg's memory, which later
// calls reuse.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Returns nothing for bad arguments or settings the encoder refuses. Samples that do not fill a
// last frame are dropped: 5 floats in stereo make 2 frames.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate) {
    std::vector<uint8_t> out;
    if (channels < 1 || rate <= 0) return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must begin with these three packets in this order. Flushing them afterwards
    // makes the audio start on a fresh page, as the format requires.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 2500 frames go in as 1024, 1024 and 452; the next round has n = 0 and ends the input.
        size_t n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            // The encoder takes one array per channel, so the interleaved samples are separated
            // here.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            // A count of zero tells the encoder that the input is over, so it gives out its last
            // blocks and marks the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One chunk may complete no block or several, so blocks, packets and pages are each
        // drained until none is left.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // If no full page carried the end mark, what remains is forced out. Setting finished here
        // guarantees that the loop stops.
        if (n == 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
            finished = true;
        }
    }

    // The block and the encoder state go before info, which the encoder state refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace platform::audio
