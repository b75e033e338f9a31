/*
 * Measures the offset to the target once at creation and adds it to the target's position each
 * late frame.
 */
#include "game/util/MoveWith.h"

#include "engine/SceneObject.h"

// Without a target at creation the offset stays zero, so a target set later is followed at its
// exact position.
void MoveWith::OnCreate() {
    if (target)
        offset = GetTransform().Position() - target->GetTransform().Position();
}

void MoveWith::OnLateFrame() {
    if (target)
        GetTransform().SetPosition(target->GetTransform().Position() + offset);
}
