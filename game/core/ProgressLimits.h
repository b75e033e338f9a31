#pragma once

#include <cstdint>

// The ranges the player's progress is held to: as far as the economy's formulas price and pay
// exactly. The save record clamps what it loads to them; GameFormula takes its limits from here
// and checks that its formulas hold up to them.
struct ProgressLimits {
    // The most a unit's base price reaches: the top of the 32-bit range it is worked out in.
    static constexpr std::int64_t maxBaseUnitPrice = INT32_MAX;
    // The largest bought count whose base price 128 × n + 32 still grows (16,777,215); every
    // later count costs maxBaseUnitPrice, so bought counts are of no use past it.
    static constexpr int maxGrowingBoughtUnit = static_cast<int>((maxBaseUnitPrice - 32) / 128);
    // The highest level the formulas pay exactly: its tenfold earning, 400 × (level − 5)⁴, is
    // the last one below the 64-bit limit.
    static constexpr int maxGameLevel = 12327;
};
