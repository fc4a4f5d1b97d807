#pragma once
// The sound layer's global objects: the eleven sound effects, their sound
// list and the music manager. They are built, in this order, before the
// program's entry point, and destroyed in the reverse order after it: by
// then shut-down has released the device-bound parts (DS_UnInit,
// BgmManager::UnInit), so the destructors find nothing to release.

#include "engine/sound/bgm_manager.h"
#include "engine/sound/sound_effects.h"
#include "engine/util/checked_vector.h"

extern CheckedVector<SoundBufferGrope> SeGropes;
extern CheckedVector<SoundData> vecSound;
extern BgmManager Bgm;

// The three as the program's start built them, the music manager let go of
// its output first (tests; global_reset.h).
void ResetSoundGlobalsForTest();
