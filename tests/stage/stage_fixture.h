#pragma once
// The stage scene run in the test's process: the game started on the sample
// game, a new game's party (Allen, the leader, and Lina), and a stage file
// written into the game folder by the record writers, entered as the world
// map enters it.

#include <string>

#include "data/globals.h"
#include "play/stage/stage_scene.h"
#include "tests/support/play/play_fixture.h"

class StageTest : public PlayTest {
protected:
    // Writes stage as data\stg\NAME.stg_000 (its groups and events are
    // checked against it as the game checks them).
    void WriteStage(const std::string& name, const StageData& stage);
    // A new game, the stage loaded from the link's numbered file, then the
    // stage scene entered from the world map; true once the preparation
    // menu shows. With replay the stage's clear flag is set already.
    bool EnterStage(const std::string& link, bool replay = false);
    StageScene& Scene() const;

    // A 20 x 15 map of grass with two deployment squares at (5, 7) and
    // (6, 7) (the representative point (5, 7)) and goblins on the given
    // cells, each with these map rules.
    static StageData SmallStage(std::initializer_list<GridPoint> enemies,
                                std::initializer_list<MapAIRule> rules = {});
    // Allen on (5, 7), Lina on (6, 7), the battle phase started: true once
    // the map cursor of the player phase shows.
    bool DeployAndStart();
};

// The tap of a key, count times, as script lines.
std::string Taps(const char* key, int count);

// Deploy Allen on (5, 7) and Lina on (6, 7) from the preparation menu, back
// to the menu.
extern const char* const kDeployBoth;
