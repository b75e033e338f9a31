/*
 * Operates the board selector and the path line switch of the drawing tool and checks that both
 * choices survive a reload of the scene. Button presses go through the UI driver, while strokes on
 * the board go through the input driver. The choices live in static fields of the tool, which is
 * how they pass from one load of the scene to the next.
 */
#include "game/tools/DrawModeTool.h"

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/InputDriver.h"
#include "engine/LineRenderer.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/gameplay/MergeDraw.h"
#include "game/tools/UINumberSelect.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// The tool scene as a designer opens it, the choices of an earlier run forgotten.
struct Tool : scenes_testing::Game {
    Tool() {
        // Static fields outlive the world, so an earlier test's choices would carry over. They are
        // reset before the load so that the scene starts from them.
        DrawModeTool::selectingLevel = 0;
        DrawModeTool::isDrawLine = true;
        world.LoadScene(scenes::kDrawModeToolScene);
        headless.Step(2);
    }
    // Looked up afresh on each call, because Play reloads the scene and a reference taken before
    // that would point at the old scene's objects.
    DrawModeTool& Get() { return *world.FindObjectOfType<DrawModeTool>(); }
    UINumberSelect& Select() { return *Get().levelSelect; }
    MergeDraw& Board() { return *world.FindObjectOfType<GPMergeDraw>()->drawBoard; }
    bool Press(const char* button) {
        const engine::SceneObject* found = Select().GetSceneObject().FindChild(button);
        // A missing child gives false without a click; the two frames are stepped either way.
        const bool pressed = found && ui.Click(*found->GetComponent<engine::Button>());
        headless.Step(2);
        return pressed;
    }
    int Units() {
        int count = 0;
        for (const auto& slot : Board().slots)
            count += slot->HasUnit() ? 1 : 0;
        return count;
    }

    // Built after the base class, whose world it needs, and before the constructor body loads the
    // scene.
    engine::UiDriver ui{world.GetService<engine::UiSystem>()};
};

TEST(DrawModeTool, TheSelectorStepsRoundTheBoardsAndPlayReplaysTheSceneWithTheChosenOne) {
    Tool tool;
    EXPECT_EQ(tool.Select().maxIndex, static_cast<int>(tool.db->bonusLevels.size()));
    EXPECT_EQ(tool.Units(), 11) << "board 1 of the list";
    ASSERT_TRUE(tool.Press("Previous"));
    EXPECT_EQ(tool.Select().Current(), tool.Select().maxIndex - 1) << "0 wraps to the last";
    EXPECT_EQ(tool.Select().numberText->Text(), std::to_string(tool.Select().maxIndex));
    // Current() counts from 0 and the label from 1. From the last board the three presses lead to
    // 0, 1 and 2, and 2 is the third board.
    ASSERT_TRUE(tool.Press("Next"));
    ASSERT_TRUE(tool.Press("Next"));
    ASSERT_TRUE(tool.Press("Next"));
    EXPECT_EQ(tool.Select().Current(), 2);
    EXPECT_EQ(tool.Units(), 11) << "nothing is played before PLAY";
    ASSERT_TRUE(tool.Press("Play"));
    tool.headless.Step(2);
    EXPECT_EQ(tool.world.ActiveScene().BuildIndex(), scenes::kDrawModeToolScene);
    EXPECT_EQ(tool.Units(), 15) << "the third board: every slot";
    EXPECT_EQ(tool.Select().Current(), 2) << "the choice holds across the reload";
}

TEST(DrawModeTool, ThePathLineSwitchHoldsAcrossReloads) {
    Tool tool;
    engine::Toggle& toggle = *tool.Get().drawLineToggle;
    ASSERT_TRUE(toggle.IsOn());
    ASSERT_TRUE(tool.ui.Click(toggle));
    tool.headless.Step(2);
    EXPECT_FALSE(tool.Board().isDrawLine);
    ASSERT_TRUE(tool.Press("Play"));
    tool.headless.Step(2);
    EXPECT_FALSE(tool.Get().drawLineToggle->IsOn());
    EXPECT_FALSE(tool.Board().isDrawLine) << "after the reload too";
    auto& driver = tool.world.GetService<engine::InputDriver>();
    driver.PressAtWorld(tool.Board().slots[5]->GetTransform().Position());
    driver.DragToWorld(tool.Board().slots[6]->GetTransform().Position(), 6);
    driver.StepUntilDone();
    // The pointer is still down, so the stroke is unfinished. Two slots in the path show that
    // drawing works and that just the line is left out.
    EXPECT_EQ(tool.Board().Path().size(), 2u);
    EXPECT_FALSE(tool.Board().drawLine->GetSceneObject().IsActiveSelf()) << "no line";
}

}  // namespace
