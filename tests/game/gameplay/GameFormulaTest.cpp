/*
 * Pins the price and payout formulas to worked numbers, then checks their behaviour at the edges:
 * negative levels, huge levels and the limits of 32-bit and 64-bit integers. Results that would
 * leave the range must stick at its end instead of wrapping, since a wrapped price or payout would
 * turn negative or drop. The last test checks the gold arithmetic by itself under the same rule.
 */
#include "game/gameplay/GameFormula.h"

#include "game/util/Gold.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

constexpr std::int64_t kMax = INT64_MAX;
constexpr std::int64_t kMin = INT64_MIN;

// With b = level - 5, the rows from level 10 up follow earning = 40 × b⁴ and multiplier = b⁴ / 16
// rounded down, but the lower levels use their own bases. Level 12 has b = 7, so b⁴ = 2401, the
// earning is 96040 and the multiplier 150. Level 5 pays 3240 = 40 × 3⁴. At levels 0 and 1 the base
// is 1, and the multiplier is held at 1 rather than rounding down to 0.
TEST(GameFormula, MatchesTheBalanceTable) {
    struct Case {
        int level;
        std::int64_t multiplier;
        std::int64_t earning;
        std::int64_t earningX10;
        bool hasBonus;
    };
    // Levels are 0-based; the bonus column follows the displayed number level + 1.
    const Case cases[] = {
        {0, 1, 40, 400, false},
        {1, 1, 40, 400, true},
        {2, 1, 640, 6400, false},
        {3, 1, 640, 6400, false},
        {4, 1, 640, 6400, true},
        {5, 5, 3240, 32400, false},
        {6, 5, 3240, 32400, true},
        {7, 16, 10240, 102400, false},
        {8, 16, 10240, 102400, false},
        {9, 16, 10240, 102400, true},
        {10, 39, 25000, 250000, true},
        {11, 81, 51840, 518400, true},
        {12, 150, 96040, 960400, true},
        {15, 625, 400000, 4000000, true},
        // Past the 32-bit range, still exact.
        {100, 5090664, 3258025000, 32580250000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(c.level), c.multiplier);
        EXPECT_EQ(GameFormula::Earning(c.level, false), c.earning);
        EXPECT_EQ(GameFormula::Earning(c.level, true), c.earningX10);
        EXPECT_EQ(GameFormula::HasBonus(c.level), c.hasBonus);
    }
}

// A price is the base price for the count times the level's multiplier. The base is 2 for a count
// of 0 and 128 × count + 32 from 1 on: a count of 5 gives 672, and at level 12 that is 672 × 150 =
// 100800.
TEST(GameFormula, UnitPricesGrowWithUnitsBoughtAndLevel) {
    struct Case {
        int bought;
        int level;
        std::int64_t price;
    };
    const Case cases[] = {
        {0, 0, 2},
        {1, 0, 160},
        {1, 4, 160},
        {1, 5, 800},
        {1, 10, 6240},
        {5, 12, 100800},
        {0, 12, 300},
        // The shop on level 0: the counter starts at 1 and grows by one per purchase.
        {2, 0, 288},
        {3, 0, 416},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bought " << c.bought << ", level " << c.level);
        EXPECT_EQ(GameFormula::GetUnitPrice(c.bought, c.level), c.price);
    }
}

TEST(GameFormula, BasePriceStopsAtTheTopOfThe32BitRangeAndNeverGoesNegative) {
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(0), 2);
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(1), 160);
    // The largest count whose price still grows, then the first one held at the top.
    EXPECT_EQ(GameFormula::maxGrowingBoughtUnit, 16777215);
    // 128 × 16777215 + 32 = 2147483552 still fits in 32 bits; one more unit would give 2147483680,
    // past INT32_MAX.
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(16777215), 2147483552);
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(16777216), INT32_MAX);
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(INT_MAX), INT32_MAX);
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(-1), 2) << "a negative count reads as 0";
    EXPECT_EQ(GameFormula::GetBaseUnitPrice(INT_MIN), 2);
}

TEST(GameFormula, HugeLevelsStayAtTheTopOfTheGoldRange) {
    // 400 × b⁴ last fits at b = 12322; 40 × b⁴ at b = 21913.
    EXPECT_EQ(GameFormula::Earning(12327, true), 9221144106510342400);
    EXPECT_EQ(GameFormula::Earning(12328, true), kMax);
    EXPECT_EQ(GameFormula::Earning(21918, false), 9222896739401030440);
    EXPECT_EQ(GameFormula::Earning(21919, false), kMax);
    EXPECT_EQ(GameFormula::Earning(20000, true), kMax);
    EXPECT_EQ(GameFormula::Earning(INT_MAX, false), kMax);
    // (level - 5)⁴ leaves the 64-bit range long before (level - 5)⁴ / 16 does.
    EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(60005), 810000000000000000);
    // 60001⁴ / 16 leaves a remainder of 1, which is dropped. The fourth power alone is about 1.3 ×
    // 10¹⁹, too large for a signed 64-bit value, although the quotient fits.
    EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(60006), 810054001350015000);
    EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(110222), 9223045697479693370);
    EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(110223), kMax);
    EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(INT_MAX), kMax);
    // Here the multiplier itself still fits, at about 1.6 × 10¹⁷; it is the product with the base
    // price of 160 that passes the limit.
    EXPECT_EQ(GameFormula::GetUnitPrice(1, 40000), kMax);
    EXPECT_EQ(GameFormula::GetUnitPrice(INT_MAX, INT_MAX), kMax);
    EXPECT_TRUE(GameFormula::HasBonus(INT_MAX));
}

// Each level is compared with the values kept from the one checked before it, so a single wrapped
// or dropped result fails. The first loop runs through the points where all four values reach
// their top.
TEST(GameFormula, NeverFallsAsTheLevelRises) {
    std::int64_t multiplier = 0, price = 0, earning = 0, earningX10 = 0;
    auto check = [&](int level) {
        SCOPED_TRACE(level);
        EXPECT_GE(GameFormula::GetMultiplerUnitPrice(level), multiplier);
        EXPECT_GE(GameFormula::GetUnitPrice(1, level), price);
        EXPECT_GE(GameFormula::Earning(level, false), earning);
        EXPECT_GE(GameFormula::Earning(level, true), earningX10);
        multiplier = GameFormula::GetMultiplerUnitPrice(level);
        price = GameFormula::GetUnitPrice(1, level);
        earning = GameFormula::Earning(level, false);
        earningX10 = GameFormula::Earning(level, true);
    };
    for (int level = 0; level <= 200000; ++level)
        check(level);
    // Stops one short of INT_MAX, because incrementing past it would overflow the loop counter;
    // the last level gets its own call below.
    for (int level = INT_MAX - 1000; level < INT_MAX; ++level)
        check(level);
    check(INT_MAX);
}

TEST(GameFormula, NegativeLevelsCountAsLevelZero) {
    // An even power hides the sign: at -10, b would be -15 and b⁴ = 50625, a large payout.
    // Negative levels must therefore be raised to 0 before the power is taken.
    for (int level : {-1, -5, -10, INT_MIN}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(GameFormula::GetMultiplerUnitPrice(level), 1);
        EXPECT_EQ(GameFormula::GetUnitPrice(1, level), 160);
        EXPECT_EQ(GameFormula::Earning(level, false), 40);
        EXPECT_EQ(GameFormula::Earning(level, true), 400);
        EXPECT_FALSE(GameFormula::HasBonus(level));
    }
}

TEST(Gold, SumsStickAtTheEndsOfTheRange) {
    struct Case {
        std::int64_t a;
        std::int64_t b;
        std::int64_t sum;
        std::int64_t difference;
        std::int64_t product;
    };
    // Some rows sit exactly on the edge: -1 - kMax is kMin without any clamping, while -2 - kMax
    // is one too low and sticks there. kMin × -1 would be one above kMax, so it sticks at kMax.
    // The square of 3037000500 is just over the limit.
    const Case cases[] = {
        {40, 2, 42, 38, 80},
        {-7, 3, -4, -10, -21},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, kMin, kMin},
        {kMax, -1, kMax - 1, kMax, -kMax},
        {-1, kMax, kMax - 1, kMin, -kMax},
        {0, kMin, kMin, kMax, 0},
        {kMin, kMin, kMin, 0, kMax},
        {-2, kMax, kMax - 2, kMin, kMin},
        {3037000500, 3037000500, 6074001000, 0, kMax},
        {-3037000500, 3037000500, 0, -6074001000, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(Kelm::Gold::Add(c.a, c.b), c.sum);
        EXPECT_EQ(Kelm::Gold::Sub(c.a, c.b), c.difference);
        EXPECT_EQ(Kelm::Gold::Mul(c.a, c.b), c.product);
    }
}

}  // namespace
