#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class GPMerge;
namespace engine {
class ParticleEffect;
}

// What a lost fight looks like, as confetti is what a won one does: when the battle mode's fight
// ends with enemies still standing, a gloom settles over the field.
class DefeatEffect : public engine::Behaviour {
public:
    engine::Ref<GPMerge> mode;
    engine::Ref<engine::ParticleEffect> gloom;

protected:
    void OnLateFrame() override;

private:
    bool fighting = false;  // whether the fight ran at the last look
};
