#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class TextLabel;
}

// A numbered cube of the test board: two cubes of one number merge into the next number.
class TestCube : public engine::Behaviour {
public:
    // Shows the number on the label.
    void RefreshVisual();
    // One number up (it stays at the largest int rather than wrap).
    void Upgrade();

    engine::Ref<engine::TextLabel> textMesh;
    int level = 1;

protected:
    void OnFirstFrame() override;
};
