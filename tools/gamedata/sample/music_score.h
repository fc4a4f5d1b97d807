#pragma once
// The sample game's four tunes as scores: instruments with notes timed in ticks, played
// either as a Standard MIDI File or rendered by the small synthesiser for
// the Ogg versions, so both forms of a tune sound alike.

#include <string>
#include <vector>

#include "tools/gamedata/sample/synth.h"

namespace sample {

constexpr int kTicksPerQuarter = 480;
constexpr int kTicksPerBar = 4 * kTicksPerQuarter;
constexpr int kDrumChannel = 9;

struct Note {
    int startTick = 0;
    int lengthTicks = 0;
    int key = 60;
    int velocity = 100;
};

struct Instrument {
    std::string name;
    int channel = 0;
    int program = 0;  // General MIDI, ignored on the drum channel
    int volume = 100;
    int pan = 64;
    std::vector<Note> notes;
    Voice voice;         // how the renderer plays it
    double level = 0.2;  // its share of the rendered mix
};

struct Tune {
    std::string name;
    int bpm = 120;
    int bars = 8;
    std::vector<Instrument> instruments;  // melody, chords, bass, drums

    int LengthTicks() const { return bars * kTicksPerBar; }
    double TickSeconds() const { return 60.0 / (bpm * kTicksPerQuarter); }
};

// The tunes of the four music numbers: 0 title, 1 camp and world map,
// 2 stage, 3 battle.
Tune TitleTune();
Tune WorldMapTune();
Tune StageTune();
Tune BattleTune();

// Parses notes written as "e5:2 g5:2 c6:3 r:1": note name, optional '#',
// octave (MIDI octave, c4 = 60), then the length in eighth notes; "r" rests.
std::vector<Note> ParseMelody(const std::string& text, int velocity);

}  // namespace sample
