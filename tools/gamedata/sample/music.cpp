/*
 * Pairs each piece of music with its two file names and a function that composes its score, then
 * encodes that score either as MIDI or, through the synthesiser, as Ogg Vorbis.
 */
#include "tools/gamedata/sample/music.h"

#include "platform/ogg_encode/ogg_encode.h"
#include "tools/gamedata/sample/midi_writer.h"
#include "tools/gamedata/sample/music_render.h"

namespace sample {

const std::vector<MusicFile>& SampleMusic() {
    static const std::vector<MusicFile> music = {
        {"bgm\\Title.mid", "bgm\\Title.ogg", TitleTune},
        {"bgm\\WorldMap.mid", "bgm\\WorldMap.ogg", WorldMapTune},
        {"bgm\\Stage.mid", "bgm\\Stage.ogg", StageTune},
        {"bgm\\Battle.mid", "bgm\\Battle.ogg", BattleTune},
    };
    return music;
}

std::vector<uint8_t> MidiFileOf(const MusicFile& music) { return EncodeMidi(music.score()); }

// The score is composed anew on each call, so both formats come from the same notes without
// sharing a Tune.
std::vector<uint8_t> OggFileOf(const MusicFile& music) {
    return platform::EncodeOggVorbis(RenderTune(music.score()), kSampleRate);
}

}  // namespace sample
