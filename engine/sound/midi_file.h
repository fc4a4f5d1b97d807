#pragma once
// Standard MIDI Files of format 0 or 1, converted once at load into one
// format-0 image: every track merged into a single time-ordered track
// (equal times in track order), running status written out, one
// end-of-track event at the very end.
//
// The reader is bounded everywhere: a track ends at its end-of-track event
// or at its chunk's end, whichever comes first, and never past the data;
// the next chunk is found by the chunk length; unknown chunks are skipped. A
// track cut short plays what was read. A file is refused when nothing in it
// could be read, or when its times do not fit the image (a total above
// 2^32 - 1 ticks, or a gap above 2^28 - 1 ticks).
//
// The image (big-endian numbers):
//   0  "MThd", 6, format 0, 1 track, the source's division
//   14 "MTrk", length L
//   22 events: delta time (variable-length quantity), status, the bytes

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr uint32_t kSmfImageHeader = 22;
constexpr uint32_t kMaxVarLen = 0x0FFFFFFF;

class MidiFile {
public:
    explicit MidiFile(const std::string& file);
    virtual ~MidiFile();
    MidiFile(const MidiFile&) = delete;
    MidiFile& operator=(const MidiFile&) = delete;

    // Reads the whole file (a game path) and builds the image.
    bool Create(const std::string& file);
    // The image, or nothing; every refusal is logged with name.
    static std::optional<std::vector<uint8_t>> Init(std::span<const uint8_t> bytes, const std::string& name);
    static std::optional<std::vector<uint8_t>> Convert(std::span<const uint8_t> bytes, const std::string& name);

    // Bytes written (1 to 4); 0 for values above 0x0FFFFFFF, which are not written.
    static int EncodeVarLen(uint32_t value, uint8_t out[4]);
    // Bytes read (1 to 4); 0 when the fourth byte still has its top bit set
    // or the bytes end first.
    static int DecodeVarLen(std::span<const uint8_t> bytes, uint32_t& value);

    bool HasImage() const { return m_image.has_value(); }
    const std::vector<uint8_t>& Image() const { return *m_image; }
    const std::string& FileName() const { return m_strName; }
    // The division in the image header.
    uint16_t Division() const;
    // Offset of the end of the events (22 + L).
    uint32_t ImageEnd() const;

protected:
    std::optional<std::vector<uint8_t>> m_image;
    std::string m_strName;
};
