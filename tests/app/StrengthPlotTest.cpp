#include "app/StrengthPlot.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

std::vector<LevelStrength> Rows(const std::vector<std::optional<int>>& needed) {
    std::vector<LevelStrength> rows;
    for (std::size_t i = 0; i < needed.size(); ++i) {
        LevelStrength row;
        row.level = static_cast<int>(i);
        row.needed = needed[i];
        row.estimate.total = needed[i].value_or(3);
        row.affordable = needed[i].value_or(3) + 1;
        rows.push_back(row);
    }
    return rows;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(StrengthPlot, GoesLogarithmicForAWideSpreadAndLeavesGapsForUnwonLevels) {
    const std::string narrow = StrengthPlot(Rows({1, 5, 20, 30}));
    EXPECT_EQ(Count(narrow, "log scale"), 0);
    EXPECT_EQ(Count(narrow, "<polyline"), 3);

    const std::string wide = StrengthPlot(Rows({0, 1, 40, std::nullopt, 120}));
    EXPECT_EQ(Count(wide, "(level-1 champions, log scale)"), 1);
    // The measured curve breaks at the level nothing won; the other two run through.
    EXPECT_EQ(Count(wide, "<polyline fill=\"none\" stroke=\"#d62728\""), 2);
    EXPECT_EQ(Count(wide, "<polyline"), 4);

    // A single level still draws its points, with room on both sides.
    const std::string one = StrengthPlot(Rows({7}));
    EXPECT_EQ(Count(one, "<circle"), 3);
    EXPECT_EQ(one.substr(one.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace app
