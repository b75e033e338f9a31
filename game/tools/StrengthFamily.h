#pragma once

#include <string>
#include <vector>

// The player's boards that measure how strong a level really is, one for every strength s
// from 0 (the empty board) up to Largest(), counted in level-1 champions as the quick
// estimate counts them. Board s is what a player holds who has the starting Fuzzle and has
// bought s - 1 more units the way the shop sells them to the bot: from the cheaper line, the
// Fuzzle when both cost the same, so the lines take turns, Fuzzle first, after the starting
// one (s / 2 + 1 Fuzzles, the rest Tinbolts). Each line is merged all the way: its count written
// in binary digits, one champion per digit, with the units above the line's top level left as
// top-level champions. Fuzzles stand where the shop puts them, the front row first, and
// Tinbolts the back row first, the strongest champion of each line in the first free slot of
// that order. From one board to the next, one line gains one level-1 unit, merged in.
class StrengthFamily {
public:
    // The boards for lines whose highest levels are `fuzzleTop` and `tinboltTop` (1 or more).
    StrengthFamily(int fuzzleTop, int tinboltTop);

    // The positioning string of board `strength`, 0 to Largest().
    std::string Board(int strength) const;
    // The strongest board: the first one that fills the 15 slots, or the last before one that
    // would need more; a player merging this way cannot buy past it.
    int Largest() const { return largest_; }

private:
    // The champion levels of `count` units of a line merged as far as its top, strongest first.
    static std::vector<int> Merged(int count, int top);
    // How many champions board `strength` holds.
    int ChampionCount(int strength) const;

    int fuzzleTop_;
    int tinboltTop_;
    int largest_ = 0;
};
