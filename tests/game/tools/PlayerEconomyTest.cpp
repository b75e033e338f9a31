#include "game/tools/PlayerEconomy.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerEconomy, FollowsTheShopAndThePayoutsFromTheStartingChampion) {
    const std::vector<PlayerEconomy::AtFight> curve = PlayerEconomy::Curve(120);
    ASSERT_EQ(curve.size(), 120u);
    struct Case {
        int level;  // 0-based
        PlayerEconomy::AtFight atFight;
    };
    const Case cases[] = {
        {0, {0, 1}},    // the starting Fuzzle, no gold
        {1, {40, 1}},   // level 0 paid 40 (no bonus), short of the first unit's 160
        {2, {440, 3}},  // level 1 paid the tenfold 400: the units of 160 and 160
        {9, {64240, 13}}, {19, {35733440, 35}}, {119, {1506750025440, 137}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(curve[c.level], c.atFight);
    }
    EXPECT_TRUE(PlayerEconomy::Curve(0).empty());
}

}  // namespace
