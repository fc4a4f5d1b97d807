#pragma once
// The sample game's stage files. The forest has two numbered files, a first
// version and the one the game plays, so the numbered search has a choice:
// it takes the higher number.

#include <vector>

#include "data/stage_data.h"

namespace sample {

// The stage file names of the world map's links.
inline constexpr const char* kForestStageLink = "data\\stg\\Stage01.dat";
inline constexpr const char* kFortStageLink = "data\\stg\\Stage02.dat";

struct StageFile {
    const char* gamePath;  // a numbered name of a link's file
    StageData (*build)();
};

// A stage carries its own size and position groups, which its events and
// rules are checked against when it is written; Land.dat, Item.dat and
// Friend.dat must be the global tables by then.
const std::vector<StageFile>& SampleStageFiles();

}  // namespace sample
