#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Tween.h"

class MergeChamp;

// A hint that shows a drag on the board: its object (a pointing hand) glides again and again
// from a champion to where it should go. While it is shown it starts at fromSlot's champion and
// heads for that champion's twin; when fromSlot has no twin, for the first pair on the board;
// with no pair at all, for toSlot.
class TutorialDragHint : public engine::Behaviour {
public:
    engine::Ref<MergeChamp> board;
    int fromSlot = 0;
    int toSlot = 0;
    glm::vec3 offset{0.f, 1.8f, 0.f};  // above the slots, clear of the champions
    float seconds = 1.2f;              // one glide

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The slots of the glide: from and to.
    std::pair<int, int> Ends() const;

    engine::Tween glide;
};
