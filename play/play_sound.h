#pragma once
// Sound effects and music as the scenes ask for them.
// Effect numbers: SeNumber (SE_CURSOR ... SE_HEAL).

#include <cstdint>
#include <string>

#include "engine/sound/sound_effects.h"

// Plays effect n on the calling thread (the game thread's scenes).
void PlaySe(int32_t n);

// Registers file as music number with volume, then asks the window thread to
// play number on channel (the blocking music request).
void PlayMusic(int32_t channel, int32_t number, const std::string& file, int32_t volume);
// The music request alone, for a file registered before.
void SendMusic(int32_t channel, int32_t number);

// The window thread's side of the music request: Play or Resume by the
// current scene, the previous one and whether an event page runs.
void HandleMusicRequest(int32_t channel, int32_t number);
