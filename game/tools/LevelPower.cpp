/*
 * Walks a positioning string group by group, turns the two level digits into a worth that doubles
 * with each level, and adds it to the sum of the group's line. The line sums and their total go
 * through the same capped addition.
 */
#include "game/tools/LevelPower.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

std::int32_t AddHeld(std::int32_t a, std::int32_t b) {
    // Two 32-bit values always fit a 64-bit sum, so the cap is tested on the exact result.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return sum > kTop ? kTop : static_cast<std::int32_t>(sum);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::int32_t LevelPower::OfChampion(int level) {
    if (level < 1)
        return 0;
    const float worth = std::ldexp(1.f, level - 1);
    // 2^31 and above do not fit: converting them would be undefined (in practice the lowest
    // int), which would make the strongest boards read as the weakest.
    if (worth >= 2147483648.f)
        return kTop;
    return static_cast<std::int32_t>(worth);
}

LevelPower LevelPower::Estimate(std::string_view positioning) {
    LevelPower power;
    // A tail of one or two characters is ignored. "003102" gives a melee level 3 worth 4 and a
    // ranged level 2 worth 2, total 6.
    for (std::size_t at = 0; at + 3 <= positioning.size(); at += 3) {
        const char origin = positioning[at];
        const char tens = positioning[at + 1];
        const char units = positioning[at + 2];
        if (!IsDigit(tens) || !IsDigit(units))
            continue;
        const std::int32_t worth = OfChampion((tens - '0') * 10 + (units - '0'));
        if (origin == '0')
            power.melee = AddHeld(power.melee, worth);
        else if (origin == '1')
            power.ranged = AddHeld(power.ranged, worth);
    }
    power.total = AddHeld(power.melee, power.ranged);
    return power;
}

std::string LevelPower::Line(int number) const {
    return fmt::format("Level {0}: {1}\nMelee: {2} - Ranger: {3}", number, total, melee, ranged);
}
