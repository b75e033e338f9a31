#pragma once

#include "engine/Template.h"
#include "game/gameplay/MergeBase.h"
#include "game/tools/TestCube.h"

// The smallest board the drag-and-merge rules run on: numbered cubes, where two of one number
// make one of the next, with no top number. It tries the board's rules out without champions.
class MergeCube : public MergeBase<TestCube> {
public:
    // Equal numbers merge, whatever the number.
    bool CanMerge(const TestCube& fromUnit, const TestCube& toUnit) const override;
    // A new cube from the template into the first empty slot; nothing on a full board.
    void AddCube();

    engine::Template<TestCube> cubeTemplate;

protected:
    // The cube in toSlot counts up and the one from fromSlot goes.
    void DoMerge(Slot& fromSlot, Slot& toSlot) override;
};
