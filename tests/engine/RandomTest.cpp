/*
 * Draws from the random service of a headless world: reseeding must replay the same mix of float
 * and int draws, and ranges must hold their bounds.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/HeadlessWorld.h"

namespace engine {
namespace {

TEST(Random, TheSameSeedGivesTheSameDrawsAndRangesHoldTheirBounds) {
    testing_support::HeadlessWorld headless;
    Random& random = headless.World().GetService<Random>();
    auto draw = [&] {
        std::vector<float> values;
        for (int i = 0; i < 100; ++i)
            values.push_back(random.Range(-2.f, 3.f) + static_cast<float>(random.Range(0, 4)));
        return values;
    };
    random.Seed(7);
    const auto first = draw();
    random.Seed(7);
    EXPECT_EQ(draw(), first);

    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) {
        const int value = random.Range(0, 4);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 4);
        ++seen[value];
        const float f = random.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
    }
    // 4000 draws over four values average 1000 each, so a floor of 800 leaves room for chance.
    for (int count : seen)
        EXPECT_GT(count, 800) << "roughly uniform";
    // Equal bounds give that bound back, although an int range otherwise excludes its upper end.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine
