#pragma once

#include <cstdint>
#include <vector>

// What a player who never watches an advertisement has by the fight of each level: the gold
// earned so far and the strength it buys, counted in level-1 champions. The player starts with
// the starting Fuzzle and no gold, buys before every fight as long as the gold lasts, always
// from the line whose next unit is cheaper (the melee line when both cost the same), wins
// every level at the first try and takes the plain payout (tenfold on the bonus levels; no
// wheel, no draw-mode levels, no free units). Merging keeps strength, so it is every unit
// bought plus the starting one.
class PlayerEconomy {
public:
    // One level's fight, for the 0-based level of its index.
    struct AtFight {
        std::int64_t goldEarned = 0;  // all payouts of the levels before it
        std::int64_t strength = 0;    // the starting champion and every unit bought by then
        bool operator==(const AtFight&) const = default;
    };

    PlayerEconomy() = delete;

    // The 0-based levels 0 to count - 1.
    static std::vector<AtFight> Curve(int count);
};
