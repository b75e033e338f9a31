#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Orvane {

// One parameter of an analytics event: a name with a text, integer or double value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

}  // namespace Orvane
