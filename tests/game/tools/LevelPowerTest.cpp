/*
 * Checks how a board string is turned into melee, ranged and total strength, including malformed
 * and overflowing boards, and how the result is printed.
 */
#include "game/tools/LevelPower.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A board of the given groups in slots 0, 1, ..., empty after them.
std::string Board(const std::string& groups) {
    // The groups may not exceed 45 characters: the subtraction is unsigned and would wrap to a
    // huge length.
    return groups + std::string(45 - groups.size(), '0');
}

TEST(LevelPower, CountsEachChampionAsTheLevelOnesMergedIntoIt) {
    struct Case {
        const char* what;
        std::string board;
        LevelPower power;  // melee, ranged, total
    };
    // A group is one origin digit and a two-digit level, worth 2^(level - 1): 005 gives 16 and
    // each 103 gives 4. Level 31 is 2^30; level 32 would be 2^31, one more than INT_MAX, so it is
    // capped. Melee, ranged and total are capped separately, as the last case shows.
    const Case cases[] = {
        {"the starting board", "000000001000000000000000000000000000000000000", {1, 0, 1}},
        {"a level-5 Fuzzle and two level-3 Tinbolts", Board("005103103"), {16, 8, 24}},
        {"empty slots, and a ranged 00 that reads as empty", Board("000100"), {0, 0, 0}},
        {"an origin without a line counts for neither", Board("210001"), {1, 0, 1}},
        {"a level that is not two digits counts for nothing", Board("0a1101"), {0, 1, 1}},
        {"only complete groups count", "0010", {1, 0, 1}},
        {"an empty string", "", {0, 0, 0}},
        {"level 31 is the largest that fits", Board("031"), {1 << 30, 0, 1 << 30}},
        {"level 32 is held at the top, not wrapped negative", Board("032"), {INT_MAX, 0, INT_MAX}},
        {"level 99 too", Board("199"), {0, INT_MAX, INT_MAX}},
        {"sums are held at the top", Board("031031031131"), {INT_MAX, 1 << 30, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LevelPower::Estimate(c.board), c.power);
    }
}

TEST(LevelPower, LogsTheLevelNumberTheTotalAndEachLine) {
    EXPECT_EQ(LevelPower::Estimate(Board("005103103")).Line(7),
              "Level 7: 24\nMelee: 16 - Ranger: 8");
}

}  // namespace
