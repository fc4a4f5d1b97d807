/*
 * Turns the bytes of a MIDI file into a single-track image that can be played from front to back.
 * Create reads the file, Init checks the header, and Convert parses each track into events with
 * absolute times, merges them by time and writes them out with delta times again. A refusal at any
 * stage is logged and leaves no image, so callers need HasImage before they use Image. The
 * variable-length helpers serve both the parsing and the writing.
 */
#include "engine/sound/midi_file.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "engine/util/log.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}
void PutBe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v >> 24);
    out[at + 1] = static_cast<uint8_t>(v >> 16);
    out[at + 2] = static_cast<uint8_t>(v >> 8);
    out[at + 3] = static_cast<uint8_t>(v);
}

// One event of a track: its absolute time, status and the bytes after the
// status (for a meta event its type, length and data; for a system-exclusive
// event its length and data; for a channel message its data bytes).
struct TrackEvent {
    uint64_t time;
    uint8_t status;
    // Points into the source bytes or at kEndOfTrack and owns nothing, so events are valid only
    // while the buffer given to Convert lives.
    const uint8_t* data;
    uint32_t length;
};

const uint8_t kEndOfTrack[] = {0x2F, 0x00};

void LogRefusal(const char* utf8Format, const std::string& name) {
    ReportLogAndTrace(sjis::SJ(utf8Format).c_str(), name.c_str());
}

struct ParsedTrack {
    std::vector<TrackEvent> events;
    // Time of the end-of-track event if one was read, otherwise of the last event kept; it can lie
    // after the last event and so preserves trailing silence.
    uint64_t endTime = 0;
    bool ended = false;  // an end-of-track event was read
};

// Reads the events in [start, end). False when a time does not fit.
bool ParseTrack(std::span<const uint8_t> bytes, size_t start, size_t end, ParsedTrack& track) {
    size_t p = start;
    uint64_t t = 0;
    uint8_t running = 0;
    auto rest = [&](size_t at) { return bytes.subspan(at, end - at); };
    while (p < end) {
        uint32_t delta = 0;
        int k = MidiFile::DecodeVarLen(rest(p), delta);
        if (k == 0) break;
        p += static_cast<size_t>(k);
        t += delta;
        if (t > 0xFFFFFFFFu) return false;
        if (p >= end) break;
        uint8_t status = bytes[p];
        if (status & 0x80) {
            ++p;
        } else if (running != 0) {
            // The byte at p is already the first data byte, so p stays where it is. In 00 90 3C 40
            // 00 3E 40 the second event starts with 3E, below 0x80, and takes 0x90 again.
            status = running;
        } else {
            break;  // data with no status to run on
        }
        running = status;

        size_t length = 0;
        // Program change and channel pressure carry one data byte; the other channel messages fall
        // to the last branch with two.
        if (status >= 0xC0 && status <= 0xDF) {
            length = 1;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t n = 0;
            int m = MidiFile::DecodeVarLen(rest(p), n);
            if (m == 0) break;
            // The length prefix counts as part of the event, so it is copied to the image
            // unchanged: a one-byte prefix saying 5 gives length 6.
            length = static_cast<size_t>(m) + n;
        } else if (status == 0xFF) {
            if (p >= end) break;
            uint32_t n = 0;
            int m = MidiFile::DecodeVarLen(rest(p + 1), n);
            if (m == 0) break;
            // The event is not stored, because the merged track may hold just one end mark, which
            // Convert adds; its time is kept for placing that mark.
            if (bytes[p] == 0x2F && n == 0) {
                track.ended = true;
                track.endTime = t;
                return true;
            }
            length = 1 + static_cast<size_t>(m) + n;
        } else {
            length = 2;
        }
        // Comparing with the bytes left, instead of adding length to p, cannot overflow. This
        // check must come before the event is stored, since the merge copies length bytes without
        // looking again.
        if (length > end - p) break;  // cut short: the event is not played
        track.events.push_back({t, status, bytes.data() + p, static_cast<uint32_t>(length)});
        track.endTime = t;
        p += length;
    }
    return true;
}

}  // namespace

MidiFile::MidiFile(const std::string& file) : m_strName(file) { Create(file); }

MidiFile::~MidiFile() = default;

bool MidiFile::Create(const std::string& file) {
    auto bytes = platform::ReadGameFile(file);
    if (!bytes) {
        LogRefusal("Midi %s Create ファイルが開けません", file);
        m_image.reset();
        return false;
    }
    m_image = Init(*bytes, file);
    return m_image.has_value();
}

// Each size test comes before the read it covers: chunk length at 4, format at 8, track count at
// 10, division at 12, first chunk at 14. That first chunk must be a track.
std::optional<std::vector<uint8_t>> MidiFile::Init(std::span<const uint8_t> bytes, const std::string& name) {
    const char* notStandard4 = "Midi %s Init 標準MIDIでない(4)";
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        LogRefusal(notStandard4, name);
        return std::nullopt;
    }
    if (bytes.size() < 8 || Be32(bytes.data() + 4) != 6) {
        LogRefusal("Midi %s Init 標準MIDIでない(6)", name);
        return std::nullopt;
    }
    if (bytes.size() < 10) {
        LogRefusal(notStandard4, name);
        return std::nullopt;
    }
    uint16_t format = Be16(bytes.data() + 8);
    if (format == 2) {
        LogRefusal("Midi %s Init 対応フォーマットが2でない", name);
        return std::nullopt;
    }
    if (format > 2) {
        LogRefusal("Midi %s Init 対応フォーマットが0または1でない", name);
        return std::nullopt;
    }
    if (bytes.size() < 18 || std::memcmp(bytes.data() + 14, "MTrk", 4) != 0 || Be16(bytes.data() + 10) == 0) {
        LogRefusal(notStandard4, name);
        return std::nullopt;
    }
    return Convert(bytes, name);
}

// Reads the header fields without checking the size, so it relies on Init having made sure of at
// least 18 bytes.
std::optional<std::vector<uint8_t>> MidiFile::Convert(std::span<const uint8_t> bytes, const std::string& name) {
    // ParseTracks.
    const uint16_t trackCount = Be16(bytes.data() + 10);
    std::vector<ParsedTrack> tracks;
    size_t p = 14;
    while (tracks.size() < trackCount && p + 8 <= bytes.size()) {
        const uint8_t* head = bytes.data() + p;
        // Summed in 64 bits so that a huge chunk length cannot wrap round. A chunk at 14 with
        // length 10 ends at 14 + 8 + 10 = 32; a length beyond the data is cut to the data's end
        // below.
        uint64_t chunkEnd = static_cast<uint64_t>(p) + 8 + Be32(head + 4);
        size_t end = static_cast<size_t>(std::min<uint64_t>(chunkEnd, bytes.size()));
        if (std::memcmp(head, "MTrk", 4) == 0) {
            ParsedTrack track;
            if (!ParseTrack(bytes, p + 8, end, track)) {
                LogRefusal("Midi %s Init 演奏時間が長すぎます", name);
                return std::nullopt;
            }
            tracks.push_back(std::move(track));
        }
        if (chunkEnd >= bytes.size()) break;
        p = static_cast<size_t>(chunkEnd);
    }
    bool usable = false;
    uint64_t lastEnd = 0;
    for (const ParsedTrack& track : tracks) {
        // A track holding nothing but its end-of-track event still counts, so such a file becomes
        // an image with only the end mark.
        usable = usable || track.ended || !track.events.empty();
        lastEnd = std::max(lastEnd, track.endTime);
    }
    if (!usable) {
        LogRefusal("Midi %s Init 標準MIDIでない(4)", name);
        return std::nullopt;
    }
    // The end mark gets the latest end time of all tracks and sits last in the last track, so it
    // loses every tie in the merge and comes out at the very end.
    tracks.back().events.push_back({lastEnd, 0xFF, kEndOfTrack, 2});

    // MergeTracks: the earliest head, the lower track on equal times.
    using Head = std::pair<uint64_t, size_t>;  // time, track
    // std::greater puts the smallest pair on top: (96, 0) comes before (96, 1), and (95, 1) before
    // both. Each track has at most one entry here, its next unwritten event.
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<size_t> next(tracks.size(), 0);
    size_t total = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        total += tracks[i].events.size();
        if (!tracks[i].events.empty()) heads.push({tracks[i].events[0].time, i});
    }

    // BuildFormat0.
    std::vector<uint8_t> image(kSmfImageHeader);
    // Twelve bytes give the header length 6, format 0 and one track; the track length at offset 18
    // stays zero until the events are written.
    std::memcpy(image.data(), "MThd\0\0\0\x06\0\0\0\x01", 12);
    image[12] = bytes[12];
    image[13] = bytes[13];
    std::memcpy(image.data() + 14, "MTrk", 4);
    image.reserve(kSmfImageHeader + total * 4);
    uint64_t previous = 0;
    while (!heads.empty()) {
        size_t track = heads.top().second;
        heads.pop();
        const TrackEvent& e = tracks[track].events[next[track]];
        if (++next[track] < tracks[track].events.size()) heads.push({tracks[track].events[next[track]].time, track});
        uint64_t gap = e.time - previous;
        // Must be tested before encoding, as EncodeVarLen writes nothing for a larger value and
        // the event would lose its delta time. The merge order keeps the gap from going negative.
        if (gap > kMaxVarLen) {
            LogRefusal("Midi %s Init 演奏時間が長すぎます", name);
            return std::nullopt;
        }
        uint8_t var[4];
        int n = EncodeVarLen(static_cast<uint32_t>(gap), var);
        image.insert(image.end(), var, var + n);
        image.push_back(e.status);
        image.insert(image.end(), e.data, e.data + e.length);
        previous = e.time;
    }
    PutBe32(image, 18, static_cast<uint32_t>(image.size() - kSmfImageHeader));
    return image;
}

// Seven bits go in each byte, highest group first, with the top bit set on all but the last: 200
// becomes 81 48 in hex.
int MidiFile::EncodeVarLen(uint32_t value, uint8_t out[4]) {
    if (value > kMaxVarLen) return 0;
    int n = 1;
    while (n < 4 && (value >> (7 * n)) != 0) ++n;
    for (int i = 0; i < n; ++i) {
        uint8_t b = static_cast<uint8_t>((value >> (7 * (n - 1 - i))) & 0x7F);
        out[i] = i < n - 1 ? static_cast<uint8_t>(b | 0x80) : b;
    }
    return n;
}

int MidiFile::DecodeVarLen(std::span<const uint8_t> bytes, uint32_t& value) {
    value = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) {
        // For 81 48 in hex the value goes from 1 to 1 * 128 + 72 = 200, and the clear top bit of
        // 48 ends it after two bytes.
        value = value << 7 | (bytes[i] & 0x7F);
        if (!(bytes[i] & 0x80)) return static_cast<int>(i + 1);
    }
    return 0;
}

uint16_t MidiFile::Division() const { return m_image ? Be16(m_image->data() + 12) : 0; }

uint32_t MidiFile::ImageEnd() const {
    if (!m_image) return 0;
    // The stored length is capped at the image's real size, so the offset cannot point past the
    // buffer.
    return std::min<uint32_t>(kSmfImageHeader + Be32(m_image->data() + 18), static_cast<uint32_t>(m_image->size()));
}
