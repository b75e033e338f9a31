#pragma once

#include <cstdint>

// Gold is a 64-bit signed amount. Sums of gold stick at the ends of that range instead of
// wrapping, so a late-game earning or price never turns negative or small.
namespace Kelm::Gold {

// a + b, held at the 64-bit limits.
std::int64_t Add(std::int64_t a, std::int64_t b);
// a - b, held at the 64-bit limits.
std::int64_t Sub(std::int64_t a, std::int64_t b);
// a × b, held at the 64-bit limits.
std::int64_t Mul(std::int64_t a, std::int64_t b);
// a × b / c with the product formed exactly (no limit in between), truncated toward zero, then
// held at the 64-bit limits; 0 when c is 0.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c);

}  // namespace Kelm::Gold
