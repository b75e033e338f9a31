#pragma once

#include "game/gameplay/MergeSlot.h"
#include "game/tools/TestCube.h"

// A slot of the test board.
class MergeCubeSlot : public MergeSlot<TestCube> {};
