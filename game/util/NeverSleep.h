#pragma once

#include "engine/Behaviour.h"

// Keeps the screen from dimming or locking while the game runs.
class NeverSleep : public engine::Behaviour {
protected:
    void OnFirstFrame() override;
};
