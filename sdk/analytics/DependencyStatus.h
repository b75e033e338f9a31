#pragma once

#include <string_view>

namespace sdk {

// Why the analytics service can or cannot run. Unavailable is the state before any check.
enum class DependencyStatus {
    Available = 0,
    FolderNotWritable = 1,
    StoreUnavailable = 2,
    Unavailable = 7,
};
// The status's name, as log lines show it ("Available", "FolderNotWritable", ...).
std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace sdk
