#pragma once
// The sample's records as the game data objects: a test that loads them
// puts the program's objects and game folder back at its end.

#include <filesystem>

#include "platform/paths.h"
#include "tests/sample/sample_files.h"
#include "tests/support/game_tables.h"
#include "tests/support/scoped_stage.h"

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
    ScopedGameData m_data;
    ScopedStageData m_stage;
    std::filesystem::path m_previousRoot;
};

}  // namespace sample_test
