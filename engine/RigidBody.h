#pragma once

#include "engine/Behaviour.h"

namespace engine {

// Marks an object and everything below it as one body. Colliders find their body through
// Collider::AttachedRigidBody (so the game can ignore contacts within one body), and contacts
// between a body's colliders and other solid colliders are reported to contact listeners. There
// are no dynamics: bodies move only when the game moves them.
class RigidBody : public Behaviour {
public:
};

}  // namespace engine
