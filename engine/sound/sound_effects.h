#pragma once
// The sound-effect layer: every effect is a SoundBufferGrope, one buffer
// loaded from a wave file plus optional duplicates sharing its samples,
// played in turn so that a sound can overlap itself. Every group this game
// makes has one buffer, so playing an effect that still sounds restarts it.
//
// The layer holds the audio output from DS_Init to DS_UnInit. Without it
// (DS_Init not run, or already undone) every function does nothing and
// reports success. Volumes are attenuations in hundredths of a decibel,
// 0 (full) down to -10000 (silent).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/pcm_voice.h"
#include "engine/sound/wave_file.h"
#include "engine/util/checked_vector.h"

// Sound effect numbers of SeGropes.
enum SeNumber : int32_t {
    SE_CURSOR = 0,
    SE_DECIDE = 1,
    SE_CANCEL = 2,
    SE_REFUSE = 3,
    SE_EQUIP = 4,
    SE_MESSAGE = 5,
    SE_TRADE = 6,
    SE_CLEAR = 7,
    SE_ATTACK = 8,
    SE_CRITICAL = 9,
    SE_HEAL = 10,
    SE_COUNT = 11,
};

// One entry of the sound list.
struct SoundData {
    std::string m_szFile;       // at most 259 bytes
    int32_t m_nBufferCount = 0;
    int32_t m_nVolume = 0;      // 0 = no volume of its own
    int32_t m_nFlag = 0;        // not read by this layer
};

struct SoundBufferGrope {
    std::string m_szName;  // the file it was loaded from
    // [0] made from the file, the others duplicates of [0].
    std::vector<std::unique_ptr<sound::PcmVoice>> m_lpBuffers;
    int32_t m_nCount = 0;
    int32_t m_nNext = 0;  // the buffer that plays next
};

using WaveData = sound::WaveFile;

// The eleven effects as start-up puts them into the sound list: one buffer,
// own volume 0, flag 1.
void FillSoundList(CheckedVector<SoundData>& list);

// rate, bits and channels are the format asked for; the output always runs
// float stereo at the device's rate.
bool DS_Init(int rate, int bits, int channels);
void DS_UnInit();
bool DS_IsActive();

int DSCreateBufferGropes(CheckedVector<SoundBufferGrope>& groups, CheckedVector<SoundData>& list, int32_t volume);
bool DSCreateBufferGropeFromFile(SoundBufferGrope& group, const std::string& file, int32_t count, int32_t volume);
void DSReleaseBufferGrope(SoundBufferGrope& group);
bool DSCreateBufferFromFile(std::unique_ptr<sound::PcmVoice>& buffer, const std::string& file);
bool DSDuplicateBuffer(const std::unique_ptr<sound::PcmVoice>& source,
                       std::unique_ptr<sound::PcmVoice>& copy);

// flags: 0 once, 1 looping.
void DSPlay(SoundBufferGrope& group, int flags);
void DSPlayBuffer(SoundBufferGrope& group, int index, int flags);
int DSPlayFromFile(SoundBufferGrope& group, const std::string& file, int32_t volume);
int32_t DSSetVolume(SoundBufferGrope& group, int index, int32_t volume, int relative);
int32_t DSGetVolume(SoundBufferGrope& group, int index);

// Plays effect n of the current group vector for a horizontal move when axes
// bit 0 is set, and again for a vertical move when axes bit 1 is set.
void DSPlayOnCursorMove(uint32_t direction, uint32_t axes, int n);

bool LoadWaveFile(const std::string& file, WaveData& wave);
void FreeWaveData(WaveData& wave);
