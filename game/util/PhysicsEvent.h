/*
 * Passes each engine contact callback straight on to the matching event, with the callback's own
 * argument.
 */
#pragma once

#include "engine/Behaviour.h"
#include "engine/ContactListener.h"
#include "game/util/SceneEvents.h"

// Re-raises its object's trigger and collision contacts as events a builder can wire.
class PhysicsEvent : public engine::Behaviour, public engine::ContactListener {
public:
    // Unlike Hitbox3D, nothing is filtered here: contacts with colliders of the object's own rigid
    // body are raised too, so listeners must tell them apart if it matters.
    EventCollider onTriggerEnter;
    EventCollider onTriggerExit;
    EventCollision onCollisionEnter;
    EventCollision onCollisionExit;

protected:
    void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter.Raise(other); }
    void OnTriggerExit(engine::Collider& other) override { onTriggerExit.Raise(other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        onCollisionEnter.Raise(collision);
    }
    void OnCollisionExit(const engine::Collision& collision) override {
        onCollisionExit.Raise(collision);
    }
};
