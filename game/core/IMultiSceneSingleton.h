#pragma once

#include "engine/Routine.h"

namespace Orvane {

// Marks a registry singleton whose made instance outlives the registry's reset on scene unload.
class IMultiSceneSingleton {
public:
    virtual ~IMultiSceneSingleton() = default;

    // The routine to run on the instance after a new scene has been loaded.
    virtual engine::Routine HandleNewSceneLoaded() = 0;
};

}  // namespace Orvane
