#pragma once

#include "engine/Behaviour.h"

// Keeps its scene object alive across scene loads.
class DDOL : public engine::Behaviour {
protected:
    void OnCreate() override;
};
