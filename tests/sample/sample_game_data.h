#pragma once
// The sample's records as the game data objects: a test that loads them
// puts the game folder back at its end (the objects are rebuilt before the
// next test).

#include <filesystem>

#include "platform/paths.h"
#include "tests/sample/sample_files.h"
#include "tests/support/game_tables.h"

namespace sample_test {

// For as long as it lives the resolver's game folder is the sample's.
class InSampleGame {
public:
    InSampleGame() : m_previousRoot(platform::GameFolder().Root()) {
        platform::SetGameRoot(SampleGame());
    }
    ~InSampleGame() { platform::SetGameRoot(m_previousRoot); }
    InSampleGame(const InSampleGame&) = delete;
    InSampleGame& operator=(const InSampleGame&) = delete;

private:
    std::filesystem::path m_previousRoot;
};

}  // namespace sample_test
