#include "app/WholeNumberOption.h"

#include <charconv>

namespace app {

std::optional<std::uint64_t> ParseWholeNumber(const std::string& text, std::uint64_t low,
                                              std::uint64_t high) {
    // A leading zero would read as octal to some tools; only "0" itself is plain.
    if (text.empty() || (text.size() > 1 && text.front() == '0') ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace app
