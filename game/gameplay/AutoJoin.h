#pragma once

#include "engine/Behaviour.h"

// On an accessory template next to BoneJoins: moves the accessory's skinned meshes onto the
// character's skeleton as soon as it is made, then removes the emptied accessory.
class AutoJoin : public engine::Behaviour {
protected:
    void OnCreate() override;
};
