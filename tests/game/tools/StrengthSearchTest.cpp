#include "game/tools/StrengthFamily.h"
#include "game/tools/StrengthSearch.h"

#include <gtest/gtest.h>

#include "game/tools/LevelPower.h"

namespace {

TEST(StrengthFamily, BoardSIsWorthSMixedAsTheShopSellsAndPlacedAsItPlaces) {
    const StrengthFamily family(20, 20);
    struct Case {
        int strength;
        const char* board;
    };
    const Case cases[] = {
        {0, "000000000000000000000000000000000000000000000"},
        // The Fuzzles stand in the front row from slot 12, the Tinbolts in the back row from 2.
        {1, "000000000000000000000000000000000000001000000"},
        {2, "000000000000000000000000000000000000002000000"},
        {3, "000000101000000000000000000000000000002000000"},
        // 13 Fuzzles: levels 4, 3 and 1; 11 Tinbolts: levels 4, 2 and 1.
        {24, "000102104101000000000000000000000003004001000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(family.Board(c.strength), c.board) << c.strength;

    // Every board is worth its strength and fits; past the largest one the slots run out.
    ASSERT_GT(family.Largest(), 300);
    for (int s = 0; s <= family.Largest(); ++s) {
        const std::string board = family.Board(s);
        ASSERT_EQ(board.size(), 45u);
        const LevelPower power = LevelPower::Estimate(board);
        ASSERT_EQ(power.total, s);
        ASSERT_EQ(power.melee, s == 0 ? 0 : s / 2 + 1) << s;
    }
}

TEST(StrengthFamily, UnitsPastTheTopStayTopLevelChampions) {
    // Fuzzles top out at level 2 and Tinbolts at 1: board 9 holds 5 Fuzzles (two level-2 and a
    // level-1) and four level-1 Tinbolts.
    const StrengthFamily family(2, 1);
    EXPECT_EQ(family.Board(9), "101101101101000000000000000000000002002001000");
    EXPECT_EQ(LevelPower::Estimate(family.Board(family.Largest())).total, family.Largest());
    EXPECT_LT(family.Largest(), 30);
}

TEST(StrengthSearch, FindsTheWeakestWinningStrengthFromAnyGuess) {
    for (int threshold = 0; threshold <= 41; ++threshold)
        for (const int guess : {0, 1, 7, 20, 40}) {
            const auto fight = [threshold](int strength, std::uint64_t) {
                return strength >= threshold;
            };
            const StrengthSearch::Result result = StrengthSearch::Weakest(40, guess, 1, fight);
            SCOPED_TRACE(testing::Message() << "threshold " << threshold << ", guess " << guess);
            if (threshold > 40) {
                EXPECT_EQ(result.needed, std::nullopt);
            } else {
                EXPECT_EQ(result.needed, threshold);
            }
            EXPECT_LE(result.fights, 14) << "doubling strides, then halving";
        }
}

TEST(StrengthSearch, ABoardWinsTheLevelOnHalfItsSeedsOrMore) {
    // Seed 1 wins from strength 5, seed 2 from 9, seed 3 from 20, seed 4 never.
    const auto fight = [](int strength, std::uint64_t seed) {
        const int from[] = {0, 5, 9, 20, 1000};
        return strength >= from[seed];
    };
    struct Case {
        int seeds;
        std::optional<int> needed;
    };
    for (const Case& c : {Case{1, 5}, Case{2, 5}, Case{3, 9}, Case{4, 9}})
        EXPECT_EQ(StrengthSearch::Weakest(100, 50, c.seeds, fight).needed, c.needed) << c.seeds;
}

}  // namespace
