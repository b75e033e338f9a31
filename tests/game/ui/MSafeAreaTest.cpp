/*
 * Checks that a panel's anchors are fitted to the safe area of the screen. The area comes from a
 * table of simulated phones while the device preview is on, and from the screen service otherwise.
 * The component applies it on its first frame and again when the screen turns, storing what it
 * last used in fields the tests read.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "game/ui/MSafeArea.h"
#include "support/HeadlessWorld.h"

namespace {

using Sim = MSafeArea::SimDevice;

// A full-screen panel on a canvas, fitted by MSafeArea from the next frame on.
struct Fitted {
    // The order of these members matters: world is taken from headless and screen from world as
    // they are initialized.
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::Screen& screen = world.GetService<engine::Screen>();
    MSafeArea* fit = nullptr;
    engine::RectTransform* panel = nullptr;

    // Size and preview are set before the component exists, so its first frame, run by the closing
    // step, already sees them.
    explicit Fitted(glm::ivec2 size, bool preview = true) {
        screen.SetSize(size.x, size.y);
        screen.SetDevicePreview(preview);
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& object = world.CreateObject("Panel", canvas);
        panel = &object.AddComponent<engine::RectTransform>();
        fit = &object.AddComponent<MSafeArea>();
        headless.Step();
    }
};

TEST(MSafeArea, EachPhoneOfTheTableInPortraitAndLandscape) {
    struct Case {
        glm::ivec2 size;
        Sim sim;
        engine::ScreenRect pixels;  // the safe area applied
    };
    const Case cases[] = {
        {{1125, 2436}, Sim::iPhoneX, {0, 102, 1125, 2202}},
        {{1242, 2688}, Sim::iPhoneXsMax, {0, 102, 1242, 2454}},
        {{1440, 2960}, Sim::Pixel3XL_LSL, {0, 0, 1440, 2789}},
        // Only portrait sizes pick a phone: turned, the reported (whole) screen is used.
        {{2436, 1125}, Sim::None, {0, 0, 2436, 1125}},
        {{1080, 1920}, Sim::None, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        Fitted fitted(c.size);
        // Sim is static and outlives the fixture of each pass. The sizes without a phone come
        // after the phones, so a choice left over from an earlier pass would be noticed.
        EXPECT_EQ(MSafeArea::Sim, c.sim) << c.size.x;
        EXPECT_NEAR(fitted.fit->LastSafeArea.y, c.pixels.y, 0.01f) << c.size.x;
        EXPECT_NEAR(fitted.fit->LastSafeArea.height, c.pixels.height, 0.01f) << c.size.x;
        EXPECT_NEAR(fitted.fit->LastSafeArea.width, c.pixels.width, 0.01f) << c.size.x;
        const glm::vec2 size(c.size);
        // Anchors are fractions of the screen. For the first phone the lower one is 102 / 2436 and
        // the upper one (102 + 2202) / 2436, about 0.042 and 0.946.
        EXPECT_NEAR(fitted.panel->AnchorMin().y, c.pixels.y / size.y, 1e-5f);
        EXPECT_NEAR(fitted.panel->AnchorMax().y, (c.pixels.y + c.pixels.height) / size.y, 1e-5f);
    }
    // The landscape entries, as the table keeps them.
    struct Landscape {
        Sim sim;
        engine::ScreenRect fractions;
    };
    // Index 1 holds the landscape entry, as x, y, width and height in fractions. The two Pixel
    // entries differ only in the side of the cut-out: 171 + 2789 = 2960 leaves the gap on the left
    // for the second.
    for (const Landscape& l :
         {Landscape{Sim::iPhoneX, {132.f / 2436, 63.f / 1125, 2172.f / 2436, 1062.f / 1125}},
          Landscape{Sim::iPhoneXsMax, {132.f / 2688, 63.f / 1242, 2424.f / 2688, 1179.f / 1242}},
          Landscape{Sim::Pixel3XL_LSL, {0.f, 0.f, 2789.f / 2960, 1.f}},
          Landscape{Sim::Pixel3XL_LSR, {171.f / 2960, 0.f, 2789.f / 2960, 1.f}}})
        EXPECT_EQ(MSafeArea::SimulatedAreas(l.sim)[1], l.fractions);
}

TEST(MSafeArea, OutsideThePreviewTheReportedAreaHoldsAndATurnRefitsOnThatFrame) {
    // This size would pick a phone from the table in the preview; with the preview off the whole
    // screen must be used.
    Fitted fitted({1125, 2436}, false);
    EXPECT_EQ(fitted.panel->AnchorMin(), glm::vec2(0.f)) << "no cut-outs reported";
    EXPECT_EQ(fitted.panel->AnchorMax(), glm::vec2(1.f));

    fitted.screen.SetSafeArea({0.f, 100.f, 1125.f, 2236.f});
    fitted.screen.SetOrientation(engine::ScreenOrientation::Landscape);
    fitted.headless.Step();
    EXPECT_EQ(fitted.fit->LastScreenSize, glm::ivec2(2436, 1125));
    EXPECT_EQ(fitted.fit->LastOrientation, engine::ScreenOrientation::Landscape);

    fitted.fit->ConformY = false;
    // Called directly with a made-up area: y is ignored and the panel keeps its full height, while
    // x still follows the area, at 10 / 2436.
    fitted.fit->ApplySafeArea({10.f, 100.f, 2000.f, 900.f});
    EXPECT_EQ(fitted.panel->AnchorMin().y, 0.f) << "the full height without ConformY";
    EXPECT_EQ(fitted.panel->AnchorMax().y, 1.f);
    EXPECT_NEAR(fitted.panel->AnchorMin().x, 10.f / 2436, 1e-6f);
}

TEST(MSafeArea, APanelWithoutARectangleIsRemovedWithAnError) {
    testing_support::HeadlessWorld headless;
    engine::SceneObject& object = headless.World().CreateObject("Loose");
    object.AddComponent<MSafeArea>().Logging = true;
    // Taken before the step, because the plain reference must not be used once the object has been
    // destroyed; the Ref turns false instead.
    const engine::Ref<engine::SceneObject> loose(&object);
    headless.Step();
    EXPECT_TRUE(headless.LogLines().Contains(
        engine::LogLevel::Error, "Cannot apply safe area - no RectTransform found on Loose"));
    EXPECT_FALSE(loose) << "gone at the end of its first frame";
}

}  // namespace
