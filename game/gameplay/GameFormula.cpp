#include "game/gameplay/GameFormula.h"

#include "game/util/Gold.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Whether factor × x⁴ fits 64 bits, worked out by division so that asking cannot overflow.
constexpr bool FitsFourthPower(std::int64_t factor, std::int64_t x) {
    std::int64_t room = std::numeric_limits<std::int64_t>::max() / factor;
    for (int i = 0; i < 4; ++i)
        room /= x;
    return room >= 1;
}
static_assert(FitsFourthPower(400, GameFormula::maxGameLevel - 5) &&
                  !FitsFourthPower(400, GameFormula::maxGameLevel - 4),
              "maxGameLevel is the last level whose tenfold earning fits");
int ClampLevel(int gameLevel) {
    return std::max(gameLevel, 0);
}

// The step b that earnings (and, from level 5 on, prices) grow with: 1, 2, 3, 4, then level - 5.
std::int64_t GrowthStep(int gameLevel) {
    if (gameLevel <= 1)
        return 1;
    if (gameLevel <= 4)
        return 2;
    if (gameLevel <= 6)
        return 3;
    if (gameLevel <= 9)
        return 4;
    return static_cast<std::int64_t>(gameLevel) - 5;
}

// x⁴, held at the 64-bit limit. x stays below 2³¹, so x² always fits.
std::int64_t FourthPower(std::int64_t x) {
    const std::int64_t square = x * x;
    return Kelm::Gold::Mul(square, square);
}

// x⁴ / 16 rounded down, exact wherever the result fits even though x⁴ itself may not (levels
// from about 55,000 to 110,000). With x² = 4q + r, where r is 0 for even x and 1 for odd x,
// x⁴ / 16 = q² + (8qr + r²) / 16, which rounds down to q² + r·(q / 2).
std::int64_t FourthPowerOver16(std::int64_t x) {
    const std::int64_t square = x * x;
    const std::int64_t quarter = square / 4;
    const std::int64_t rest = square % 4 == 0 ? 0 : quarter / 2;
    return Kelm::Gold::Add(Kelm::Gold::Mul(quarter, quarter), rest);
}

}  // namespace

std::int64_t GameFormula::GetBaseUnitPrice(int n) {
    if (n <= 0)
        return 2;
    // Held at the top of the 32-bit range instead of wrapping round to a negative price, which
    // would pay the player for buying.
    if (n > maxGrowingBoughtUnit)
        return maxBaseUnitPrice;
    return 128 * static_cast<std::int64_t>(n) + 32;
}

std::int64_t GameFormula::GetMultiplerUnitPrice(int gameLevel) {
    const int level = ClampLevel(gameLevel);
    if (level <= 4)
        return 1;
    return FourthPowerOver16(GrowthStep(level));
}

std::int64_t GameFormula::GetUnitPrice(int boughtUnit, int gameLevel) {
    return Kelm::Gold::Mul(GetBaseUnitPrice(boughtUnit), GetMultiplerUnitPrice(gameLevel));
}

std::int64_t GameFormula::Earning(int gameLevel, bool x10) {
    const std::int64_t perStep = x10 ? 400 : 40;
    return Kelm::Gold::Mul(perStep, FourthPower(GrowthStep(ClampLevel(gameLevel))));
}

bool GameFormula::HasBonus(int gameLevel) {
    // Widened so the displayed number of the last int level does not overflow.
    const std::int64_t displayed = static_cast<std::int64_t>(ClampLevel(gameLevel)) + 1;
    return std::find(noBonusLevel.begin(), noBonusLevel.end(), displayed) == noBonusLevel.end();
}
