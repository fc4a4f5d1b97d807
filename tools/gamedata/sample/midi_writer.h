#pragma once
// Standard MIDI Files of format 1: a conductor track (name, time signature,
// tempo) and one track per instrument, every track closed by its end-of-track
// event at the tune's end, so the tune loops without a gap.

#include <cstdint>
#include <vector>

#include "tools/gamedata/sample/music_score.h"

namespace sample {

std::vector<uint8_t> EncodeMidi(const Tune& tune);

// A variable-length quantity of the file format (at most 4 bytes).
void AppendVarLen(std::vector<uint8_t>& out, uint32_t value);

}  // namespace sample
