/*
 * Tests the parser for whole numbers and the command-line option built on it. A number has one
 * accepted spelling, plain decimal digits without sign, spaces or leading zero, and a refusal
 * comes back as nullopt from ParseWholeNumber and as a ValidationError from the option.
 */
#include "app/WholeNumberOption.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace app {
namespace {

constexpr auto kTop = std::numeric_limits<std::uint64_t>::max();

TEST(WholeNumberOption, OnlyPlainDecimalNumbersInTheRangeAreTaken) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    // One above kTop must be refused, not wrap round to 0.
    const Case cases[] = {
        {"0", 0},
        {"7", 7},
        {"1000000", 1000000},
        {"18446744073709551615", kTop},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"010", std::nullopt},
        {"00", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text, 0, kTop), c.value) << c.text;
    // Both bounds count as inside: 9 passes for 6 to 9, while 5 and 10 fall just outside.
    EXPECT_EQ(ParseWholeNumber("5", 6, 9), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("10", 6, 9), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("9", 6, 9), 9u);
}

TEST(WholeNumberOption, ARefusedValueNamesTheOptionAndTheRange) {
    CLI::App cli;
    int levels = 3;
    AddWholeNumberOption(cli, "--levels", levels, 1, 1000000, "Fights");
    try {
        // CLI11 takes a vector in reverse order, so this is --levels 010.
        cli.parse(std::vector<std::string>{"010", "--levels"});
        FAIL() << "010 was taken as " << levels;
    } catch (const CLI::ValidationError& error) {
        EXPECT_STREQ(error.what(), "--levels: must be a whole number from 1 to 1000000, not '010'");
    }
    cli.parse(std::vector<std::string>{"42", "--levels"});
    EXPECT_EQ(levels, 42);
}

}  // namespace
}  // namespace app
