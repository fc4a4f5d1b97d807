#pragma once
// Writes the sample game's record files into the game folder the resolver
// points at: System.dat, the database tables, Enemy.dat, the start event,
// the world map and the stage files.

#include <string>

namespace sample {

// False with a message when a file cannot be written. The game data objects
// of the program are put back as they were.
bool WriteSampleRecords(std::string& error);

}  // namespace sample
