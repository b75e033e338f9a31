#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class SFXGroup;
namespace engine {
class Button;
}

// Plays its group's sound, on every click of its button.
class SFXChild : public engine::Behaviour {
public:
    // Plays the group's sound.
    void Play();

    engine::Ref<SFXGroup> sfxGroup;
    engine::Ref<engine::Button> buttonTrigger;  // the button on the same object when left empty

protected:
    void OnCreate() override;
};
