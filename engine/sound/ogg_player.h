#pragma once
// The Ogg back end of the music manager: one Ogg voice per music channel, of
// which at most one plays. It stands where the run-time Ogg library stood:
// load, play, stop (keeping the position), drop, loop count, volume, seek to
// the start.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/mixer.h"
#include "engine/sound/ogg_voice.h"
#include "engine/util/checked_vector.h"

// An entry of the music manager's tables: a file name and its volume.
struct BgmEntry {
    std::string m_szFile;  // at most 259 bytes
    int32_t m_nVolume = 0;  // 0 .. 100
};

class OggPlayer {
public:
    // Takes the audio output's mixer; 0 when there is none.
    int Init(std::shared_ptr<sound::Mixer> mixer);
    int CreatePlayers(int n);
    int Play(int channel, const BgmEntry& entry, int loop, int32_t volume);
    // mode 0: from the start; 1: on from where the channel stopped.
    void Resume(int channel, int mode, int loop);
    void Stop();
    void SetVolume(int channel, float level);
    void Release();

    int32_t Playing() const { return m_nPlaying; }
    sound::OggVoice* Player(int channel);

private:
    CheckedVector<std::unique_ptr<sound::OggVoice>> m_Players;
    int32_t m_nPlaying = -1;
    std::shared_ptr<sound::Mixer> m_lpMixer;
};
