#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

class Champion;
class ChampionData;
class IDealDamage;
class ITrajectory;
namespace engine {
class ParticleEffect;
class SceneObject;
}  // namespace engine

// A pooled shot of a ranged champion, or the pooled impact effect of a melee one. It flies from
// its launch point to the target (following it while it lives), delivers its damage through the
// damage component on its object, then plays its impact and is free again after diposingTime
// of real time. Its champion makes it; nothing destroys it.
class Projectile : public engine::Behaviour {
public:
    // Prepares a flight at a target with the shooter's damage and projectile speed.
    void Init(Champion& target, const ChampionData& cData);
    // Advances the flight one frame; returns the progress (1 or more on arrival, 0 while
    // disposing). Headless, the shot is moved only on arrival.
    float Move();
    // Hands the damage to the target through the damage component, if there is one.
    void DoDamage();
    // Plays the impact, hides the model, and frees the projectile after diposingTime of real time.
    void Dispose();

    // Advances every projectile in flight once, in order; arrivals deal their damage, start
    // their disposal and leave the list.
    static void AdvanceAll(std::vector<engine::Ref<Projectile>>& inFlight);

    bool fixedFlyTime = false;  // every flight takes flyTime instead of going at speed
    float flyTime = 1;          // seconds
    engine::Ref<Champion> target;
    int damage = 0;
    float speed = 3;  // world units per second along the start-to-destination line
    engine::Ref<engine::SceneObject> model;
    engine::Ref<engine::ParticleEffect> trailVFX;
    engine::Ref<engine::ParticleEffect> impactVFX;
    glm::vec3 offset{0.f, 1.2f, 0.f};  // from the target's position to the aim point
    float diposingTime = 0.5f;         // seconds of real time
    glm::vec3 destination{0.f};
    glm::vec3 startPos{0.f};

protected:
    // Finds the damage component and the trajectory on this object.
    void OnCreate() override;
    // Each time it is taken from the pool: model shown, trail playing.
    void OnEnable() override;
    // Leaves its champion for the scene root, where it stays.
    void OnFirstFrame() override;

private:
    float Dist() const;

    engine::Ref<IDealDamage> dealDamage;
    engine::Ref<ITrajectory> trajectory;
    float progress = 0;
    bool diposing = false;
};
