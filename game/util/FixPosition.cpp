/*
 * Records the object's position at creation and writes it back on each late frame.
 */
#include "game/util/FixPosition.h"

#include "engine/Transform.h"

// The stored value has to change as well, or the next late frame would put the object back.
void FixPosition::ChangeFixedPosition(const glm::vec3& newPosition) {
    position = newPosition;
    GetTransform().SetPosition(position);
}

void FixPosition::OnCreate() {
    position = GetTransform().Position();
}

void FixPosition::OnLateFrame() {
    GetTransform().SetPosition(position);
}
