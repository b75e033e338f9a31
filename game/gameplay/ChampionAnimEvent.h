#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"

// Sits on a champion's animated model and turns the attack clips' key frames into events:
// the clips call DoAttack, FireProjectile, OnStartAttackAnimation and OnEndAttackAnimation by
// name through the model's key frame relay, which this adds when the model has none.
class ChampionAnimEvent : public engine::Behaviour {
public:
    // Melee hit point of an attack clip.
    void DoAttack();
    // Projectile release point of an attack clip.
    void FireProjectile();
    // An attack clip started.
    void OnStartAttackAnimation();
    // An attack clip ended.
    void OnEndAttackAnimation();

    engine::Event<> onDoAttack;
    engine::Event<> onFireProjectile;
    engine::Event<> onStartAttackAnim;
    engine::Event<> onEndAttackAnim;

protected:
    // Registers the four key frame names on the model's relay.
    void OnCreate() override;
};
