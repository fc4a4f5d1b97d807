#pragma once
// Renders a tune's score with the small synthesiser, for the Ogg versions.

#include <cstdint>
#include <vector>

#include "tools/gamedata/sample/music_score.h"

namespace sample {

// Exactly the tune's length at kSampleRate, mono, so the stream loops on the
// beat.
std::vector<int16_t> RenderTune(const Tune& tune);

}  // namespace sample
