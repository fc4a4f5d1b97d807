#pragma once
// System.dat of the sample game: its rules, menus, attributes, categories,
// music and title.

#include "data/system_data.h"

namespace sample {

// The four music names of System.dat, game paths of files the sample writes:
// the stage and world map through the Ogg player, battle and title through
// the MIDI player.
inline constexpr const char* kMusicStage = "bgm\\Stage.ogg";
inline constexpr const char* kMusicBattle = "bgm\\Battle.mid";
inline constexpr const char* kMusicWorldMap = "bgm\\WorldMap.ogg";
inline constexpr const char* kMusicTitle = "bgm\\Title.mid";

// Needs nothing of the global context: it is the first record the game reads.
SystemData SampleSystemData();

}  // namespace sample
