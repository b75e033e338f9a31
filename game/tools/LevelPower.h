#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The quick strength of an enemy board, counted in level-1 champions: a level-L champion is
// worth 2^(L-1) of them, the number a player merges to build it. It looks at levels only, not at
// the lines' stats. Worths and sums stay at the 32-bit top instead of wrapping round, so a board
// with a champion of level 32 or more reads as the strongest there is rather than negative.
struct LevelPower {
    std::int32_t melee = 0;   // the champions of line "0"
    std::int32_t ranged = 0;  // the champions of line "1"
    std::int32_t total = 0;   // melee + ranged

    // The estimate of a positioning string: every complete group of three characters counts,
    // melee for origin "0", ranged for "1", nothing for any other origin or a level that is
    // not two digits above 0.
    static LevelPower Estimate(std::string_view positioning);
    // What one champion of level L is worth: 2^(L-1) worked out in single precision, 0 below
    // level 1, and INT32_MAX from level 32 on, where 2^(L-1) no longer fits.
    static std::int32_t OfChampion(int level);
    // The two-line log text of a level: "Level {number}: {total}\nMelee: {melee} - Ranger:
    // {ranged}".
    std::string Line(int number) const;

    bool operator==(const LevelPower&) const = default;
};
