/*
 * Gives each dependency status its name as text; a number outside the enum, which a cast can
 * produce, falls through the switch and reads as Unavailable.
 */
#include "sdk/analytics/DependencyStatus.h"

namespace sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::FolderNotWritable:
            return "FolderNotWritable";
        case DependencyStatus::StoreUnavailable:
            return "StoreUnavailable";
        case DependencyStatus::Unavailable:
            return "Unavailable";
    }
    return "Unavailable";
}

}  // namespace sdk
