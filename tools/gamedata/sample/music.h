#pragma once
// The sample game's music files: each of the four music numbers as a MIDI
// file and as an Ogg Vorbis file, under the names of the music manager's
// built-in tables.

#include <cstdint>
#include <vector>

#include "tools/gamedata/sample/music_score.h"

namespace sample {

struct MusicFile {
    const char* midiPath;  // game paths (ASCII)
    const char* oggPath;
    Tune (*score)();
};

// Music numbers 0 title, 1 camp and world map, 2 stage, 3 battle.
const std::vector<MusicFile>& SampleMusic();

std::vector<uint8_t> MidiFileOf(const MusicFile& music);
// Empty when the encoder fails.
std::vector<uint8_t> OggFileOf(const MusicFile& music);

}  // namespace sample
