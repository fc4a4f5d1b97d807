/*
 * Composes the four sample tunes from short text notations. Each tune function lists one chord per
 * bar, and from that list the chord and bass parts are generated; the melody is parsed from note
 * tokens and the drums from step patterns. An Instrument carries settings for two consumers: the
 * MIDI writer reads program, volume and pan, while the renderer reads voice and level. The parts
 * do not check each other's length, so melody, chord list and drum bar count have to be kept in
 * step by hand.
 */
#include "tools/gamedata/sample/music_score.h"

#include <sstream>

namespace sample {
namespace {

constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kSixteenth = kTicksPerQuarter / 4;

// General MIDI drum keys.
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49;

// Accepts lower-case letters only; anything outside a to g gives -1, which callers do not test, so
// the notations must be spelt correctly.
int NoteNameToSemitone(char name) {
    switch (name) {
        case 'c':
            return 0;
        case 'd':
            return 2;
        case 'e':
            return 4;
        case 'f':
            return 5;
        case 'g':
            return 7;
        case 'a':
            return 9;
        case 'b':
            return 11;
        default:
            return -1;
    }
}

Instrument NewInstrument(const char* name, int channel, int program, int volume, int pan) {
    Instrument p;
    p.name = name;
    p.channel = channel;
    p.program = program;
    p.volume = volume;
    p.pan = pan;
    return p;
}

Tune NewTune(const char* name, int bpm) {
    Tune t;
    t.name = name;
    t.bpm = bpm;
    return t;
}

struct Chord {
    int root;  // semitone 0..11
    bool minor;
};

// "C", "F#", "Am", "A#" ...
Chord ParseChord(const std::string& name) {
    // Lower-cases the root letter for the lookup, so the name must be non-empty and begin with a
    // capital A to G. "A#" gives 9 + 1 = 10.
    Chord c{NoteNameToSemitone(static_cast<char>(name[0] - 'A' + 'a')), false};
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        // The modulo wraps "B#" from 12 round to 0.
        c.root = (c.root + 1) % 12;
        ++i;
    }
    // Looked up after the optional sharp, so both "Am" and "F#m" are read as minor.
    c.minor = i < name.size() && name[i] == 'm';
    return c;
}

// Sustained triads, one per bar, around middle C.
Instrument Chords(const std::vector<std::string>& chords, int program, const Voice& voice) {
    Instrument p = NewInstrument("Chords", 1, program, 78, 40);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        Chord c = ParseChord(chords[bar]);
        int root = 48 + c.root;
        // Lifts low roots by an octave, which keeps all roots within 53..64 and neighbouring
        // chords close together. D goes from 50 to 62, so Dm sounds 62, 65, 69, while F stays at
        // 53.
        if (root < 53) root += 12;
        for (int interval : {0, c.minor ? 3 : 4, 7})
            p.notes.push_back(
                {static_cast<int>(bar) * kTicksPerBar, kTicksPerBar, root + interval, 70});
    }
    p.voice = voice;
    p.level = 0.09;
    return p;
}

// The bass plays the chord's root and fifth on a pattern of eighths:
// 'R' root, 'F' fifth, 'O' the root an octave up, '.' rest.
Instrument Bass(const std::vector<std::string>& chords, const std::string& pattern, int program) {
    // Melody, chords and bass use channels 0, 1 and 2, so that one part's program change does not
    // alter another's sound.
    Instrument p = NewInstrument("Bass", 2, program, 100, 64);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        int root = 36 + ParseChord(chords[bar]).root;
        for (size_t step = 0; step < pattern.size(); ++step) {
            char c = pattern[step];
            if (c == '.') continue;
            int key = c == 'F' ? root + 7 : c == 'O' ? root + 12 : root;
            int length = kEighth;
            // Each '-' lengthens the note before it by an eighth and is consumed here. It must
            // directly follow a note or another '-'; after a rest it would be played as a root.
            while (step + 1 < pattern.size() && pattern[step + 1] == '-') {
                length += kEighth;
                ++step;
            }
            // By now step points at the note's last eighth, so the start is found by going back
            // from its end. In "R-F-" the F ends at step 3 with a length of two eighths: 4 - 2
            // puts it on the third eighth.
            int start = static_cast<int>(bar) * kTicksPerBar +
                        static_cast<int>(step + 1) * kEighth - length;
            // Stopping a thirty-second early leaves a gap, so repeated keys are heard as separate
            // notes.
            p.notes.push_back({start, length - kSixteenth / 2, key, 96});
        }
    }
    Voice v;
    v.wave = Wave::Triangle;
    v.releaseS = 0.03;
    p.voice = v;
    p.level = 0.3;
    return p;
}

struct DrumLine {
    int key;
    std::string steps;  // sixteenths of one bar: 'x' hit, 'o' soft hit
};

// The lines play in every bar; the last bar plays fill in place of the
// snare line, and bar 0 opens with a crash.
Instrument Drums(int bars, const std::vector<DrumLine>& lines, const std::string& fill) {
    Instrument p = NewInstrument("Drums", kDrumChannel, 0, 96, 64);
    for (int bar = 0; bar < bars; ++bar) {
        int at = bar * kTicksPerBar;
        if (bar == 0) p.notes.push_back({at, kSixteenth, kCrash, 100});
        for (const DrumLine& line : lines) {
            // The fill takes the place of the snare line, so it is heard only if lines contains
            // one; the other drums play on unchanged.
            const std::string& steps = (line.key == kSnare && bar == bars - 1) ? fill : line.steps;
            for (size_t s = 0; s < steps.size(); ++s)
                if (steps[s] != '.')
                    p.notes.push_back({at + static_cast<int>(s) * kSixteenth, kSixteenth, line.key,
                                       steps[s] == 'x' ? 110 : 70});
        }
    }
    p.level = 0.35;
    return p;
}

// The velocity of 104 is the same for every note; loudness between tunes is set by level in the
// rendered version.
Instrument Melody(const std::string& notes, int program, const Voice& voice, double level) {
    Instrument p = NewInstrument("Melody", 0, program, 110, 72);
    p.notes = ParseMelody(notes, 104);
    p.voice = voice;
    p.level = level;
    return p;
}

// A quick attack that settles to 0.6 makes each melody note stand out; the vibrato depth is left
// to the tune.
Voice Lead(Wave wave, double vibrato) {
    Voice v;
    v.wave = wave;
    v.attackS = 0.01;
    v.decayS = 0.25;
    v.sustain = 0.6;
    v.releaseS = 0.05;
    v.vibratoHz = 5.0;
    v.vibratoDepth = vibrato;
    return v;
}

// The slow attack and long release soften the chord changes; decay, sustain and vibrato keep the
// defaults of Voice.
Voice Pad(Wave wave) {
    Voice v;
    v.wave = wave;
    v.attackS = 0.15;
    v.releaseS = 0.2;
    return v;
}

}  // namespace

// Reads tokens such as "a#4:2": letter, optional sharp, octave, then the length in eighths. Here a
// is 9, the sharp makes 10, and 12 * (4 + 1) + 10 gives key 70. Notes follow one another without
// overlap, and std::stoi throws if an octave or length is not a number.
std::vector<Note> ParseMelody(const std::string& text, int velocity) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    int tick = 0;
    while (in >> token) {
        size_t colon = token.find(':');
        // A token without a colon is skipped and takes no time, so what follows it moves earlier.
        if (colon == std::string::npos) continue;
        int length = std::stoi(token.substr(colon + 1)) * kEighth;
        if (token[0] != 'r') {
            int semitone = NoteNameToSemitone(token[0]);
            size_t i = 1;
            if (token[i] == '#') {
                ++semitone;
                ++i;
            }
            int octave = std::stoi(token.substr(i, colon - i));
            notes.push_back(
                {tick, length - kSixteenth / 2, 12 * (octave + 1) + semitone, velocity});
        }
        // Advances by the full written length, not the shortened one stored in the note, so the
        // gaps do not add up; rests advance it too.
        tick += length;
    }
    return notes;
}

// The melody's lengths add up to 64 eighths, eight for each of the eight chords; double spaces
// mark the bars for the reader only. The final rest and the G chord lead back to the opening C.
Tune TitleTune() {
    const std::vector<std::string> chords = {"C", "G", "Am", "F", "C", "G", "F", "G"};
    Tune t = NewTune("Title", 96);
    t.instruments.push_back(
        Melody("e5:2 g5:2 c6:3 b5:1  d6:4 b5:2 g5:2  a5:2 c6:2 e6:3 d6:1  c6:4 a5:2 f5:2 "
               "g5:2 e5:2 g5:2 c6:2  b5:3 a5:1 g5:2 d5:2  a5:2 c6:2 f6:2 e6:2  d6:6 r:2",
               60, Lead(Wave::Triangle, 0.12), 0.32));
    t.instruments.push_back(Chords(chords, 48, Pad(Wave::Saw)));
    t.instruments.push_back(Bass(chords, "R-F-R-F-", 32));
    t.instruments.push_back(Drums(8,
                                  {{kKick, "x.......x......."},
                                   {kSnare, "........x......."},
                                   {kClosedHat, "o...o...o...o..."}},
                                  "........x...x.xx"));
    return t;
}

Tune WorldMapTune() {
    // The notation knows only sharps, so B flat is written A# in both the chords and the melody.
    const std::vector<std::string> chords = {"F", "C", "Dm", "A#", "F", "C", "A#", "C"};
    Tune t = NewTune("WorldMap", 112);
    t.instruments.push_back(
        Melody("c5:2 f5:2 a5:2 g5:1 f5:1  e5:2 g5:2 c6:4  d5:2 f5:2 a5:3 g5:1  f5:4 d5:2 a#4:2 "
               "a4:2 c5:2 f5:2 a5:2  g5:3 f5:1 e5:2 c5:2  d5:2 f5:2 a#5:2 a5:2  g5:6 r:2",
               73, Lead(Wave::Sine, 0.1), 0.36));
    t.instruments.push_back(Chords(chords, 46, Pad(Wave::Triangle)));
    t.instruments.push_back(Bass(chords, "R.F.O.F.", 32));
    t.instruments.push_back(Drums(8,
                                  {{kKick, "x.....x.x......."},
                                   {kSnare, "....o.......o..."},
                                   {kClosedHat, "o.o.o.o.o.o.o.o."}},
                                  "....o.......o.oo"));
    return t;
}

Tune StageTune() {
    // The closing A chords are major; their c# also appears in the melody and pulls back to the Dm
    // of bar 0 when the tune loops.
    const std::vector<std::string> chords = {"Dm", "A#", "C", "Dm", "Dm", "Gm", "A", "A"};
    Tune t = NewTune("Stage", 120);
    t.instruments.push_back(
        Melody("d5:1 d5:1 a5:2 f5:2 d5:2  a#4:2 d5:2 f5:3 e5:1  e5:2 g5:2 c6:2 a#5:1 a5:1  "
               "a5:4 f5:2 d5:2  d6:2 c6:1 a#5:1 a5:2 f5:2  g5:2 a#5:2 d6:2 c6:2  "
               "c#6:2 a5:2 e5:2 g5:2  a5:4 e5:2 c#5:2",
               56, Lead(Wave::Square, 0.08), 0.22));
    t.instruments.push_back(Chords(chords, 61, Pad(Wave::Saw)));
    t.instruments.push_back(Bass(chords, "R.R.F.R.", 33));
    t.instruments.push_back(Drums(8,
                                  {{kKick, "x.......x......."},
                                   {kSnare, "....x..o....x.xo"},
                                   {kClosedHat, "x.o.x.o.x.o.x.o."}},
                                  "x.o.x.o.xoxoxxxx"));
    return t;
}

// The bass pattern has neither rests nor ties, so it strikes on all eight eighths of a bar. As in
// the other tunes, the 8 passed to Drums must equal the number of chords, or the fill falls in the
// wrong bar.
Tune BattleTune() {
    const std::vector<std::string> chords = {"Am", "F", "G", "E", "Am", "F", "G", "E"};
    Tune t = NewTune("Battle", 150);
    t.instruments.push_back(
        Melody("a5:1 a5:1 c6:1 a5:1 e6:2 d6:1 c6:1  c6:2 a5:2 f5:2 a5:2  "
               "b5:1 b5:1 d6:1 b5:1 g6:2 f6:1 e6:1  g#5:4 e5:2 b5:2  "
               "a5:1 c6:1 e6:1 a6:1 g6:2 e6:2  f6:2 e6:1 d6:1 c6:2 a5:2  "
               "d6:2 b5:1 g5:1 d6:2 f6:2  e6:4 g#5:2 b5:2",
               80, Lead(Wave::Square, 0.05), 0.2));
    t.instruments.push_back(Chords(chords, 48, Pad(Wave::Saw)));
    t.instruments.push_back(Bass(chords, "RRORRFRO", 38));
    t.instruments.push_back(Drums(8,
                                  {{kKick, "x..x..x.x..x..x."},
                                   {kSnare, "....x.......x..."},
                                   {kClosedHat, "xoxoxoxoxoxoxoxo"},
                                   {kOpenHat, "..............x."}},
                                  "....x...x.x.xxxx"));
    return t;
}

}  // namespace sample
