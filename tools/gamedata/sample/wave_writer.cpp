/*
 * Writes the header fields and then the samples in file order, with both sizes worked out
 * beforehand from the sample count.
 */
#include "tools/gamedata/sample/wave_writer.h"

#include "tools/gamedata/sample/le_bytes.h"

namespace sample {
namespace {

// The array holds four letters and a closing zero, which is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWave8(const std::vector<uint8_t>& samples, int rate) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    const uint32_t pad = dataSize % 2;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Counts what follows this field: 3 samples give 4 + 24 + (8 + 3 + 1) = 40.
    Put32(out, 4 + (8 + 16) + (8 + dataSize + pad));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate));  // bytes per second
    Put16(out, 1);                            // block align
    Put16(out, 8);                            // bits per sample
    PutTag(out, "data");
    Put32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    // The pad byte is not counted in the data chunk's own size.
    if (pad) out.push_back(0x80);
    return out;
}

}  // namespace sample
