#pragma once
// gamedata make-sample DIR: writes the sample game's folders, bitmaps,
// sounds, music, System.ini and record files into DIR. The same bytes on
// every run: no clock, no random numbers, nothing taken from the machine.

#include <filesystem>
#include <string>
#include <vector>

namespace sample {

// The folders the player creates at start-up, as game paths.
const std::vector<const char*>& SampleFolders();

// False with a message when a folder or file cannot be written. The game
// folder of the path resolver is set back to what it was.
bool MakeSample(const std::filesystem::path& dir, std::string& error);

}  // namespace sample
