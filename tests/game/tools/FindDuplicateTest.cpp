/*
 * Checks the report of boards that occur more than once in the level list, and the tool component
 * that logs it. Fill groups level indices by board string, Lines turns that map into text, and
 * FindDuplicate runs both on the database's list and also logs a power estimate per level.
 */
#include "game/tools/FindDuplicate.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/gameplay/GameDatabase.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;

const std::string kA = "000000001000000000000000000000000000000000000";
const std::string kB = "000000101000000000000000000000000000000000000";
const std::string kC = "005103103000000000000000000000000000000000000";

TEST(DuplicateReport, ListsTheSharedBoardsInLevelOrderThenTheDistinctCount) {
    // kB sorts after kA but is repeated first in the list.
    const std::vector<std::string> glds{kB, kA, kB, kC, kA, kB};
    // The leftover entry must vanish, which shows that Fill starts from an empty map instead of
    // adding to the one it is given.
    DuplicateReport::Map dup{{"stale", {7}}};
    DuplicateReport::Fill(glds, dup);
    // kB comes first because it appears first, at index 0. kC occurs once, so it is not listed but
    // still counts towards the 3 distinct boards.
    const std::vector<std::string> expected{kB, "0", "2", "5",
                                            kA, "1", "4", "Number of Unique Level 3"};
    EXPECT_EQ(DuplicateReport::Lines(dup), expected) << "a fresh map each time";
    DuplicateReport::Fill(glds, dup);
    EXPECT_EQ(DuplicateReport::Lines(dup), expected) << "asking twice gives the same report";

    DuplicateReport::Fill({kA, kC}, dup);
    EXPECT_EQ(DuplicateReport::Lines(dup), std::vector<std::string>{"Number of Unique Level 2"});
    DuplicateReport::Fill({}, dup);
    EXPECT_EQ(DuplicateReport::Lines(dup), std::vector<std::string>{"Number of Unique Level 0"});
}

TEST(FindDuplicate, LogsTheReportAndTheEstimateOfTheGameData) {
    testing_support::HeadlessWorld headless;
    GameDatabase& db = headless.World().CreateAsset<GameDatabase>("db");
    db.glds = {kA, kC, kA};
    FindDuplicate& tool = headless.World().CreateObject("tool").AddComponent<FindDuplicate>();
    tool.gameDB = db;

    tool.LogDuplicate();
    tool.LogDuplicate();
    const std::vector<std::string> once{kA, "0", "2", "Number of Unique Level 2"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Info), twice);
    EXPECT_EQ(tool.dup.at(kA), (std::vector<int>{0, 2}));

    headless.LogLines().Clear();
    tool.EstimatePower();
    // Levels are numbered from 1 here, whereas the indices in dup start at 0. The second board is
    // worth 16 + 4 + 4 = 24.
    const std::vector<std::string> estimates{"Level 1: 1\nMelee: 1 - Ranger: 0",
                                             "Level 2: 24\nMelee: 16 - Ranger: 8",
                                             "Level 3: 1\nMelee: 1 - Ranger: 0"};
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Info), estimates);
}

}  // namespace
