#include "game/util/Gold.h"

#include <limits>

namespace Kelm::Gold {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Wide enough for the product of any two 64-bit amounts.
__extension__ typedef __int128 Wide;

}  // namespace

std::int64_t Add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // Only two operands of the same sign can overflow; the sign says which end was passed.
    return b > 0 ? kMax : kMin;
}

std::int64_t Sub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? kMax : kMin;
}

std::int64_t Mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) == (b < 0) ? kMax : kMin;
}

std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0)
        return 0;
    const Wide quotient = static_cast<Wide>(a) * b / c;
    if (quotient > kMax)
        return kMax;
    if (quotient < kMin)
        return kMin;
    return static_cast<std::int64_t>(quotient);
}

}  // namespace Kelm::Gold
