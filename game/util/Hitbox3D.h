#pragma once

#include "engine/Behaviour.h"
#include "engine/ContactListener.h"
#include "engine/Object.h"
#include "game/util/SceneEvents.h"

namespace engine {
class Collider;
}

namespace Kelm {

// A hit box on a body part: reports trigger contacts with colliders of other bodies only.
class Hitbox3D : public engine::Behaviour, public engine::ContactListener {
public:
    // Switches the hit box's collider on or off.
    void SetColliderActive(bool value);
    // Sets the collider (authored by the builder; else the first collider on the object).
    void SetCollider(engine::Collider& collider) { coll = collider; }

    EventCollider onTriggerEnter;
    EventCollider onTriggerExit;

protected:
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Contacts within one rigid body (another part of the same character) do not count.
    bool IsOtherBody(const engine::Collider& other) const;

    engine::Ref<engine::Collider> coll;
};

}  // namespace Kelm
