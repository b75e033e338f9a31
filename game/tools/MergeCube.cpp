/*
 * Fills free slots with cubes made from a template and merges two equal ones: the target cube is
 * upgraded, the other's object destroyed, and the base class's own merge runs last.
 */
#include "game/tools/MergeCube.h"

bool MergeCube::CanMerge(const TestCube& fromUnit, const TestCube& toUnit) const {
    return fromUnit.level == toUnit.level;
}

void MergeCube::AddCube() {
    Slot* slot = GetFirstEmptySlot();
    if (!slot)
        return;
    if (TestCube* cube = cubeTemplate.Instantiate(&GetSceneObject()))
        slot->SetUnit(cube);
}

void MergeCube::DoMerge(Slot& fromSlot, Slot& toSlot) {
    if (TestCube* to = toSlot.Unit())
        to->Upgrade();
    if (TestCube* from = fromSlot.Unit())
        from->GetSceneObject().Destroy();
    MergeBase<TestCube>::DoMerge(fromSlot, toSlot);
}
