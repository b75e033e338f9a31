/*
 * Captures the object's rotation at creation and sets it again on each late frame.
 */
#include "game/util/FixRotation.h"

#include "engine/Transform.h"

void FixRotation::OnCreate() {
    rotation = GetTransform().Rotation();
}

void FixRotation::OnLateFrame() {
    GetTransform().SetRotation(rotation);
}
