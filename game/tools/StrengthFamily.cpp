/*
 * Splits a strength into units of the two lines, merges each line into as few champions as its top
 * level allows, and places them on the 15 slots as a positioning string. The constructor uses the
 * same merging to find the largest strength that fits, and Board clamps to it.
 */
#include "game/tools/StrengthFamily.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "game/gameplay/Champion.h"
#include "game/gameplay/MergeBase.h"

namespace {

constexpr int kSlots = 15;
// Far above any board that fits: binary digits of two lines fill the 15 slots long before.
constexpr int kSearchLimit = 1 << 20;

// Strength 5 gives 3 Fuzzles, which leaves 2 units for the Tinbolts.
int FuzzleCount(int strength) {
    return strength == 0 ? 0 : strength / 2 + 1;
}

// Puts each level into the first free slot of `order`.
void Place(const std::vector<int>& levels, char origin, const std::array<int, kSlots>& order,
           std::array<std::string, kSlots>& groups) {
    for (const int level : levels) {
        const auto free = std::find_if(order.begin(), order.end(),
                                       [&](int slot) { return groups[slot].empty(); });
        if (free != order.end())
            groups[*free] = fmt::format("{}{:02}", origin, level);
    }
}

}  // namespace

StrengthFamily::StrengthFamily(int fuzzleTop, int tinboltTop)
    : fuzzleTop_(std::max(fuzzleTop, 1)), tinboltTop_(std::max(tinboltTop, 1)) {
    // The champion count does not rise steadily, since merging lowers it: 3 units make two
    // champions, but 4 make one if the top level allows. Hence the step-by-step walk to the first
    // full board.
    while (largest_ < kSearchLimit) {
        const int count = ChampionCount(largest_);
        if (count >= kSlots || ChampionCount(largest_ + 1) > kSlots)
            break;
        ++largest_;
    }
}

std::vector<int> StrengthFamily::Merged(int count, int top) {
    std::vector<int> levels;
    // From level 32 on, a top champion is worth more units than an int counts.
    if (top <= 31)
        for (const int topWorth = 1 << (top - 1); count >= topWorth; count -= topWorth)
            levels.push_back(top);
    for (int level = std::min(top - 1, 31); level >= 1; --level)
        if (count & (1 << (level - 1)))
            levels.push_back(level);
    return levels;
}

int StrengthFamily::ChampionCount(int strength) const {
    const int fuzzles = FuzzleCount(strength);
    return static_cast<int>(Merged(fuzzles, fuzzleTop_).size() +
                            Merged(strength - fuzzles, tinboltTop_).size());
}

std::string StrengthFamily::Board(int strength) const {
    strength = std::clamp(strength, 0, largest_);
    const int fuzzles = FuzzleCount(strength);
    std::array<std::string, kSlots> groups;
    Place(Merged(fuzzles, fuzzleTop_), '0', MergeBase<Champion>::slotOrderDown, groups);
    // Both lines share `groups`, so Tinbolts skip the slots the Fuzzles already hold.
    Place(Merged(strength - fuzzles, tinboltTop_), '1', MergeBase<Champion>::slotOrderUp, groups);
    std::string board;
    // An empty slot still takes three characters, which keeps every later group at its slot's
    // position.
    for (const std::string& group : groups)
        board += group.empty() ? "000" : group;
    return board;
}
