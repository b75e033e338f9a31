#pragma once

#include "engine/Behaviour.h"

namespace Orvane {

// Keeps its scene object alive across scene loads.
class PersistentObject : public engine::Behaviour {
protected:
    void OnCreate() override;
};

}  // namespace Orvane
