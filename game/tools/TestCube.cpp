/*
 * Keeps a cube's number and its label in step: the label is written on the first frame and again
 * after every upgrade.
 */
#include "game/tools/TestCube.h"

#include <limits>
#include <string>

#include "engine/TextLabel.h"

void TestCube::OnFirstFrame() {
    RefreshVisual();
}

void TestCube::RefreshVisual() {
    if (textMesh)
        textMesh->SetText(std::to_string(level));
}

void TestCube::Upgrade() {
    if (level < std::numeric_limits<int>::max())
        ++level;
    RefreshVisual();
}
