#pragma once

#include <array>
#include <cstdint>

// The whole economy in closed formulas: the price of the next unit of a line, the gold a won
// level pays and which levels pay tenfold. Levels are the 0-based current level of the save
// record. Results never wrap and never go negative: past the 64-bit range they stay at its
// limit, and a unit's base price stays at maxBaseUnitPrice once the bought count passes
// maxGrowingBoughtUnit. The game never asks about a negative level or bought count; one is read
// as 0.
class GameFormula {
public:
    GameFormula() = delete;

    // The displayed (1-based) level numbers that pay no bonus.
    static constexpr std::array<int, 6> noBonusLevel{1, 3, 4, 6, 8, 9};
    // The most a unit's base price reaches: the top of the 32-bit range it is worked out in.
    static constexpr std::int64_t maxBaseUnitPrice = INT32_MAX;
    // The largest bought count whose base price 128 × n + 32 still grows (16,777,215); every
    // later count costs maxBaseUnitPrice, so bought counts are of no use past it.
    static constexpr int maxGrowingBoughtUnit = static_cast<int>((maxBaseUnitPrice - 32) / 128);
    // The highest level the formulas pay exactly: its tenfold earning, 400 × (level − 5)⁴, is
    // the last one below the 64-bit limit. The save holds the level to 0 .. this, and the save
    // holds the bought counters to 1 .. maxGrowingBoughtUnit.
    static constexpr int maxGameLevel = 12327;

    // Price of a line's unit before the level multiplier, from the units of that line bought.
    static std::int64_t GetBaseUnitPrice(int n);
    // How much a level raises unit prices.
    static std::int64_t GetMultiplerUnitPrice(int gameLevel);
    // Price of the next unit of a line after boughtUnit units of it on that level.
    static std::int64_t GetUnitPrice(int boughtUnit, int gameLevel);
    // Gold paid for winning a level, tenfold with x10.
    static std::int64_t Earning(int gameLevel, bool x10);
    // Whether winning the level pays tenfold.
    static bool HasBonus(int gameLevel);
};
