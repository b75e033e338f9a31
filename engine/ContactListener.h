#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

// A solid contact as seen from one of the two colliders.
struct Collision {
    Collider* other = nullptr;  // valid for the duration of the call
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // points away from the other collider, towards this one
};

// Mix into a behaviour to hear the contacts of colliders on its object. Calls come from the
// physics contact step at the start of a frame, and an exit comes at once when a collider in
// contact is disabled, deactivated or destroyed. Only active and enabled behaviours hear them.
class ContactListener {
public:
    virtual ~ContactListener() = default;

    // A collider on this object began to overlap another, and at least one of them is a trigger.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // That overlap ended.
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    // A solid collider on this object began to touch another solid collider.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    // That touch ended; the collision holds the last contact seen.
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

}  // namespace engine
