#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class Champion;
namespace engine {
class ParticleEffect;
}

// A ring on the ground under a fighter in its team's colour, so the two sides read apart at a
// glance in a melee: it comes on when the champion enters the fight and goes when it falls.
class TeamRing : public engine::Behaviour {
public:
    engine::Ref<Champion> champion;            // whose fight it marks
    engine::Ref<engine::ParticleEffect> ring;  // a looping effect the window draws as the ring

protected:
    void OnCreate() override;

private:
    void Show(Champion& fighter);
    void Hide(Champion& fighter);
};
