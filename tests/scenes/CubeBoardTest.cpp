/*
 * Drives the board of numbered cubes through simulated pointer input and checks merging, swapping
 * and the limit on cubes. Each test builds its own world, adds cubes through the board, steps two
 * frames so that they appear, then reads the slots back by index.
 */
#include "game/tools/MergeCube.h"

#include <gtest/gtest.h>

#include "engine/InputDriver.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/tools/MergeCubeSlot.h"
#include "game/tools/TestCube.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// The test board of numbered cubes, as `play --tool cubes` opens it.
struct CubeBoard : scenes_testing::Game {
    CubeBoard() {
        world.LoadScene(scenes::kCubeBoardScene);
        headless.Step(2);
    }
    MergeCube& Board() { return *world.FindObjectOfType<MergeCube>(); }
    // Null for an empty slot; the merge test relies on this to see that the source slot was
    // vacated.
    TestCube* At(int slot) { return Board().slots[slot]->Unit(); }
    void Drag(int from, int to) {
        auto& driver = world.GetService<engine::InputDriver>();
        const glm::vec3 target = Board().slots[to]->GetTransform().Position();
        EXPECT_TRUE(driver.PressAtWorld(Board().slots[from]->GetTransform().Position()));
        driver.DragToWorld(target, 6);
        driver.ReleaseAtWorld(target);
        driver.StepUntilDone();
        headless.Step(2);
    }
};

TEST(MergeCube, EqualNumbersMergeWhateverTheNumberAndOthersTradePlaces) {
    CubeBoard cubes;
    cubes.Board().AddCube();
    cubes.Board().AddCube();
    cubes.headless.Step(2);
    ASSERT_TRUE(cubes.At(2) && cubes.At(1)) << "filled as the first empty slot finds them";
    EXPECT_EQ(cubes.At(2)->textMesh->Text(), "1");
    // Two cubes are set straight to 1000 to spare a long run of merges. Merging equal numbers
    // gives that number plus one, not their sum.
    cubes.At(2)->level = 1000;
    cubes.At(1)->level = 1000;
    cubes.Drag(1, 2);
    ASSERT_NE(cubes.At(2), nullptr);
    EXPECT_EQ(cubes.At(2)->level, 1001) << "no top number";
    EXPECT_EQ(cubes.At(2)->textMesh->Text(), "1001");
    EXPECT_EQ(cubes.At(1), nullptr);
    EXPECT_EQ(cubes.world.FindObjectsOfType<TestCube>().size(), 1u) << "the dragged one is gone";

    cubes.Board().AddCube();
    cubes.headless.Step(2);
    TestCube* small = cubes.At(1);
    cubes.Drag(1, 2);
    // Compares pointers, so the cube objects themselves must have changed slots, not just their
    // numbers.
    EXPECT_EQ(cubes.At(2), small) << "1 and 1001 trade places";
    EXPECT_EQ(cubes.At(1)->level, 1001);
}

TEST(MergeCube, AFullBoardTakesNoMoreCubes) {
    CubeBoard cubes;
    // One call more than the board has slots: 15 cubes fill it and the sixteenth call adds
    // nothing.
    for (int i = 0; i < 16; ++i)
        cubes.Board().AddCube();
    cubes.headless.Step(2);
    EXPECT_EQ(cubes.Board().GetEmptySlotCount(), 0);
    EXPECT_EQ(cubes.world.FindObjectsOfType<TestCube>().size(), 15u);
}

}  // namespace
