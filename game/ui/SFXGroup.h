#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
}

// One shared sound (a button click) that many buttons play.
class SFXGroup : public engine::Behaviour {
public:
    // Plays the sound from its start.
    void Play();

    engine::Ref<engine::AudioSource> source;
};
