#pragma once

#include <CLI/CLI.hpp>

#include "engine/Log.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The value of a plain decimal whole number from `low` to `high`: digits only, no sign, no
// leading zero, no base prefix, no blanks; empty for anything else.
std::optional<std::uint64_t> ParseWholeNumber(const std::string& text, std::uint64_t low,
                                              std::uint64_t high);

// Adds an option that takes a plain decimal whole number from `low` to `high` into `target`.
// Anything else ("010", "0x10", "1e3", "-1", a number past the range) is a usage error that
// reads "--levels: must be a whole number from 1 to 1000000, not '010'".
template <class Int>
CLI::Option* AddWholeNumberOption(CLI::App& app, const std::string& name, Int& target, Int low,
                                  Int high, const std::string& description) {
    const auto bottom = static_cast<std::uint64_t>(low);
    const auto top = static_cast<std::uint64_t>(high);
    const std::string rule =
        "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    CLI::Option* option = app.add_option_function<std::string>(
        name,
        [&target, bottom, top](const std::string& text) {
            target = static_cast<Int>(ParseWholeNumber(text, bottom, top).value_or(bottom));
        },
        description);
    option->check(CLI::Validator(
        [bottom, top, rule](const std::string& text) {
            return ParseWholeNumber(text, bottom, top)
                       ? std::string()
                       : rule + ", not '" + engine::Printable(text) + "'";
        },
        "", "whole number"));
    return option;
}

}  // namespace app
