/*
 * Checks two interface helpers: the query for whether the pointer is over a widget, and the design
 * grid that produces guide lines for a canvas. The pointer is moved through the input driver,
 * which has to be stepped until done before the query is made. The grid is asked for its lines
 * directly, without stepping a frame.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "game/util/CanvasGraphicDesignGrid.h"
#include "game/util/Utility.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(UiHelpers, PointerOverUiIsTrueOnlyOverAWidget) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& hud = world.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    engine::SceneObject& button = world.CreateObject("button", hud);
    auto& rect = button.AddComponent<engine::RectTransform>();
    // With both anchors on the same point, the size delta is the full size. The button is 200 wide
    // and cannot reach the second pointer position at x = 500.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({200, 200});
    rect.SetAnchoredPosition({100, 100});
    button.AddComponent<engine::Image>();

    auto& driver = world.GetService<engine::InputDriver>();
    driver.MoveTo({100, 100});
    driver.StepUntilDone();
    EXPECT_TRUE(Kelm::Utility::IsPointerOverUIObject());
    driver.MoveTo({500, 900});
    driver.StepUntilDone();
    EXPECT_FALSE(Kelm::Utility::IsPointerOverUIObject());
}

TEST(UiHelpers, DesignGridLinesNeedACanvas) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    auto& loose = world.CreateObject("loose").AddComponent<CanvasGraphicDesignGrid>();
    EXPECT_TRUE(loose.Lines().empty());
    EXPECT_TRUE(headless.LogLines().Contains(
        engine::LogLevel::Info,
        "Canvas Graphic Design Grid should go on an object with a canvas!!"));

    engine::SceneObject& hud = world.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    const auto lines = hud.AddComponent<CanvasGraphicDesignGrid>(100).Lines();
    // That is 41 offsets, each giving two lines next to each other in the list. Indices 0 and 1
    // therefore share -2000, and index 2 is the first line at the next offset.
    ASSERT_EQ(lines.size(), 82u);  // -2000 to 2000 every 100, both ways
    EXPECT_EQ(lines.front().offset, -2000);
    EXPECT_EQ(lines.front().alpha, 0.5f);
    EXPECT_EQ(lines[2].offset, -1900);
    EXPECT_EQ(lines[2].alpha, 0.5f) << "1900 is a multiple of 4";
    EXPECT_EQ(hud.AddComponent<CanvasGraphicDesignGrid>().Lines()[2].alpha, 0.125f)
        << "-1995 is not";
}

}  // namespace
