#pragma once

#include <string>

#include "engine/Object.h"

// A scenery, used in turn every ten levels.
class EnvironmentData : public engine::Object {
public:
    std::string environmentName;  // shown in the new-environment pop-up
    std::string icon;             // sprite name for the progress bar and the pop-up
};
