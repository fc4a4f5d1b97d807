/*
 * Checks the report BuildBattle makes for one battle action, and the exit code RunBattleCommand
 * gives for bad arguments. The sample game is built once for the suite, and each test starts from
 * Request() and changes only the fields it needs. Dice values are either listed in rolls or drawn
 * from rollSeed, so the reported numbers can be worked out again here and compared. The game root
 * is process-wide state, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "tests/support/game_tables.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/battle_command.h"
#include "tools/gamedata/sample/make_sample.h"
#include "tools/gamedata/sample/record_numbers.h"

namespace {

// gamedata battle against the sample game.
class GamedataBattle : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_game = new TempFolder;
        std::string error;
        ASSERT_TRUE(sample::MakeSample(s_game->Path(), error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_game;
        s_game = nullptr;
    }
    void TearDown() override { platform::SetGameRoot(m_root); }

    static BattleRequest Request() {
        BattleRequest r;
        r.gameDir = s_game->Path().string();
        r.nClass = sample::kClassSwordsman;
        r.nLevel = 3;
        r.seed = 7;
        r.nEnemy = sample::kEnemyGoblin;
        r.nEnemyLevel = 3;
        return r;
    }

    static TempFolder* s_game;
    // Read while the fixture is constructed, before the test body runs, so TearDown restores the
    // root that was in force before the test.
    std::filesystem::path m_root = platform::GameFolder().Root();
};

TempFolder* GamedataBattle::s_game = nullptr;

TEST_F(GamedataBattle, AnAttackReportsItsPreviewDrawsAndResult) {
    BattleRequest r = Request();
    r.rolls = {10, 20, 5};  // hit, no critical, 95 percent
    std::string error;
    auto out = BuildBattle(r, error);
    ASSERT_TRUE(out) << error;
    const auto& preview = (*out)["preview"];
    const auto& result = (*out)["result"];
    EXPECT_EQ((*out)["draws"], 3);
    EXPECT_EQ((*out)["values"], nlohmann::ordered_json({10, 20, 5}));
    EXPECT_EQ(preview["target"], "enemy");
    EXPECT_TRUE(result["hit"]);
    EXPECT_FALSE(result["critical"]);
    const int amount = preview["amount"];
    // Adding 50 before the integer division rounds to the nearest whole number: an amount of 10
    // gives 1000 / 100 = 10, and 11 gives 1095 / 100 = 10.
    const int dealt = (amount * 95 + 50) / 100;
    EXPECT_EQ(result["amount"], dealt);
    const int before = (*out)["before"]["enemy"]["hp"];
    // A blow larger than the enemy's remaining HP must leave it at 0, not below.
    EXPECT_EQ(result["enemy"]["hp"], std::max(before - dealt, 0));
    // The same request gives the same numbers.
    auto again = BuildBattle(r, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *out);
}

TEST_F(GamedataBattle, ASeedGivesTheValuesItDrew) {
    BattleRequest r = Request();
    r.rollSeed = 12345;
    std::string error;
    auto out = BuildBattle(r, error);
    ASSERT_TRUE(out) << error;
    ASSERT_EQ((*out)["values"].size(), 3u);
    EXPECT_EQ((*out)["values"][0], 7584);  // the generator's first value for 12345
}

TEST_F(GamedataBattle, TheEnemysAiShowsItsTicketsAndTheTimeLineItsActors) {
    BattleRequest r = Request();
    r.nEnemy = sample::kEnemyDarkMage;
    r.nEnemyLevel = 5;
    r.bEnemyActs = true;
    r.bUseAi = true;
    r.nTimeline = 4;
    r.rolls = {4};
    std::string error;
    auto out = BuildBattle(r, error);
    ASSERT_TRUE(out) << error;
    const auto& groups = (*out)["ai"];
    // Stops the test on an empty list, where back() would be undefined. The normal group is
    // expected last.
    ASSERT_GE(groups.size(), 1u);
    const auto& normal = groups.back();
    EXPECT_EQ(normal["group"], "normal");
    int64_t tickets = 0;
    for (const auto& c : normal["candidates"]) tickets += c["tickets"].get<int64_t>();
    EXPECT_EQ(normal["tickets"], tickets);
    ASSERT_FALSE(normal["ticket"].is_null());
    // The roll is reduced by the ticket total: with 10 tickets a roll of 4 stays 4, with 3 it
    // becomes 1.
    EXPECT_EQ(normal["ticket"], 4 % tickets);
    // The chosen entry holds the drawn ticket.
    int64_t walk = normal["ticket"];
    for (const auto& c : normal["candidates"]) {
        const int64_t w = c["tickets"];
        if (walk < w) {
            EXPECT_EQ(normal["chosen"], c["entry"]);
            break;
        }
        walk -= w;
    }
    EXPECT_EQ((*out)["timeline"].size(), 4u);
    EXPECT_EQ((*out)["timeline"][0]["actor"], "ally");
}

TEST_F(GamedataBattle, UnusableRequestsSayWhy) {
    std::string error;
    BattleRequest r = Request();
    r.nClass = 999;
    EXPECT_FALSE(BuildBattle(r, error));
    EXPECT_NE(error.find("class 999"), std::string::npos) << error;
    // Rebuilt for each case, so that an earlier bad field cannot be what causes the refusal.
    r = Request();
    r.nKind = 3;
    r.nId = sample::kItemHerb;
    r.bEnemyActs = true;
    EXPECT_FALSE(BuildBattle(r, error));
    r = Request();
    r.gameDir = "/nonexistent";
    EXPECT_FALSE(BuildBattle(r, error));
    EXPECT_EQ(
        RunBattleCommand({"--game", "x", "--class", "1", "--enemy", "1", "--rolls", "1,99999"}), 2);
    EXPECT_EQ(RunBattleCommand({"--game", "x", "--class", "1"}), 2);
    EXPECT_EQ(RunBattleCommand({"--act", "dance"}), 2);
}

}  // namespace
