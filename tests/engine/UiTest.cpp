/*
 * Checks the UI from layout to input: how anchors, pivots, offsets, scales and the canvas factor
 * become screen rectangles, which graphic under a point is hit first, and what buttons, toggles
 * and sliders do with a press. A shared fixture builds canvases and widgets in a headless world
 * and sends pointer samples straight to the UI system, either raw or through a driver that aims at
 * a widget's centre; one test goes through the world's input instead. Layout and sorting changes
 * are read back without stepping, whereas destruction is carried out by the next step, so tests
 * that destroy something step before going on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

// Allows a thousandth of a unit on each side, as scaled positions pick up rounding errors.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// A world whose screen matches the canvases' reference resolution, so canvas units are pixels
// unless a test changes the screen. Widgets are placed by their bottom-left corner and size.
class UiTest : public ::testing::Test {
protected:
    // Makes a canvas on an object without a parent; the canvas nested in another one is built by
    // hand in its test.
    Canvas& MakeCanvas(const std::string& name, int order = 0) {
        SceneObject& object = world.CreateObject(name);
        object.AddComponent<RectTransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.SetSortingOrder(order);
        return canvas;
    }
    SceneObject& MakeChild(const std::string& name, SceneObject& parent) {
        return world.CreateObject(name, parent);
    }
    // Takes a component as the parent, so that a Canvas, an Image or a RectTransform can be passed
    // and the child goes under its object.
    SceneObject& MakeChild(const std::string& name, Behaviour& parent) {
        return world.CreateObject(name, parent.GetSceneObject());
    }
    // A rectangle anchored at the parent's bottom-left, pivot there too.
    RectTransform& Place(SceneObject& object, glm::vec2 corner, glm::vec2 size) {
        // With both anchors in one point the size delta is the size itself, and with the pivot at
        // the corner the anchored position is that corner.
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(corner);
        rect.SetSizeDelta(size);
        return rect;
    }
    Image& MakeImage(const std::string& name, SceneObject& parent, glm::vec2 corner,
                     glm::vec2 size) {
        SceneObject& object = MakeChild(name, parent);
        Place(object, corner, size);
        return object.AddComponent<Image>();
    }
    Image& MakeImage(const std::string& name, Behaviour& parent, glm::vec2 corner, glm::vec2 size) {
        return MakeImage(name, parent.GetSceneObject(), corner, size);
    }
    // A button with its background image; counts its clicks into `clicks`.
    Button& MakeButton(const std::string& name, Behaviour& parent, glm::vec2 corner, glm::vec2 size,
                       int& clicks) {
        // The image and the button share one object: the image is the graphic that a ray can hit,
        // and the button reacts to the press.
        Image& image = MakeImage(name, parent, corner, size);
        Button& button = image.GetSceneObject().AddComponent<Button>();
        // `clicks` is held by reference, so the counter must outlive the button's last click.
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // A sample is position, down, up, held. A press is down and held, a drag is held alone, and a
    // release is up and no longer held.
    void Press(glm::vec2 at) { ui.ProcessPointer({at, true, false, true}); }
    void Drag(glm::vec2 at) { ui.ProcessPointer({at, false, false, true}); }
    void Release(glm::vec2 at) { ui.ProcessPointer({at, false, true, false}); }

    // Order matters: the world comes from the first member, the UI system from the world, and the
    // driver is built on the UI system.
    HeadlessWorld headless;
    World& world = headless.World();
    UiSystem& ui = world.GetService<UiSystem>();
    UiDriver driver{ui};
};

// --- Layout ---

struct RectCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores;
    // that is why the cases are named without spaces.
    const char* name;
    glm::vec2 screen;
    // 0 scales the canvas by the screen's width, 1 by its height.
    float match;
    glm::vec2 anchorMin, anchorMax, pivot;
    // The same placement in both views.
    glm::vec2 sizeDelta, anchoredPosition;
    // Distances of the two corners from their anchors. They hold the same facts as the pair above:
    // sizeDelta = offsetMax - offsetMin, and anchoredPosition = offsetMin + pivot * sizeDelta. In
    // the top right case that is -10 - (-110) = 100 for the width and -110 + 1 * 100 = -10 for x.
    glm::vec2 offsetMin, offsetMax;
    // In pixels. In the bottom left case the corner is at 40 + 10 = 50 and 40 + 20 = 60 canvas
    // units, which is 25 and 30 pixels at half size.
    Rect expectedScreen;
};

// Adds the parameter to the shared fixture. WithParamInterface is used because UiTest already
// derives from ::testing::Test.
class RectResolution : public UiTest, public ::testing::WithParamInterface<RectCase> {};

// The widget sits in a panel inset by 40 canvas units on every side of the canvas.
TEST_P(RectResolution, BothViewsResolveToTheSameScreenRectangle) {
    const RectCase& c = GetParam();
    world.GetService<Screen>().SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Canvas& canvas = MakeCanvas("hud");
    canvas.SetMatchWidthOrHeight(c.match);
    auto& panel = MakeChild("panel", canvas).AddComponent<RectTransform>();
    // With the anchors stretched over the whole canvas the offsets act as margins: positive at the
    // lower left and negative at the upper right both point inwards.
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetOffsetMin({40, 40});
    panel.SetOffsetMax({-40, -40});

    auto& bySize = MakeChild("by size", panel.GetSceneObject()).AddComponent<RectTransform>();
    bySize.SetAnchors(c.anchorMin, c.anchorMax);
    bySize.SetPivot(c.pivot);
    bySize.SetSizeDelta(c.sizeDelta);
    bySize.SetAnchoredPosition(c.anchoredPosition);
    // Each offset setter keeps the other corner, so the order they are set in does not matter.
    for (const bool minFirst : {true, false}) {
        // A new object for each order, so that nothing set in the first round can help the second.
        auto& byOffsets =
            MakeChild("by offsets", panel.GetSceneObject()).AddComponent<RectTransform>();
        byOffsets.SetAnchors(c.anchorMin, c.anchorMax);
        byOffsets.SetPivot(c.pivot);
        if (minFirst)
            byOffsets.SetOffsetMin(c.offsetMin);
        byOffsets.SetOffsetMax(c.offsetMax);
        if (!minFirst)
            byOffsets.SetOffsetMin(c.offsetMin);
        SCOPED_TRACE(minFirst ? "offset min set first" : "offset max set first");
        ExpectRectNear(byOffsets.ScreenRect(), c.expectedScreen);
        // Reads the other view back as well: what was set as offsets must come out as the same
        // size and position.
        EXPECT_NEAR(glm::distance(byOffsets.SizeDelta(), c.sizeDelta), 0.f, 1e-3f);
        EXPECT_NEAR(glm::distance(byOffsets.AnchoredPosition(), c.anchoredPosition), 0.f, 1e-3f);
    }

    ExpectRectNear(bySize.ScreenRect(), c.expectedScreen);
    EXPECT_NEAR(glm::distance(bySize.OffsetMin(), c.offsetMin), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(bySize.OffsetMax(), c.offsetMax), 0.f, 1e-3f);
    const glm::vec2 centre = c.expectedScreen.Center();
    EXPECT_TRUE(bySize.ContainsScreenPoint(centre));
    // One pixel beyond the upper right corner on both axes, so the check does not depend on how
    // the edge itself counts.
    EXPECT_FALSE(bySize.ContainsScreenPoint(c.expectedScreen.max + glm::vec2(1.f)));
}

// Half-size screen: canvas 1080x1920 units, panel [40,40]-[1040,1880], 0.5 px per unit.
// Taller screen 1080x2400: matching the height gives 1.25 px per unit (canvas 864x1920),
// matching the width gives 1 (canvas 1080x2400).
INSTANTIATE_TEST_SUITE_P(Ui, RectResolution,
                         ::testing::Values(RectCase{"CentredOnHalfScreen",
                                                    {540, 960},
                                                    0.f,
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {200, 100},
                                                    {0, 0},
                                                    {-100, -50},
                                                    {100, 50},
                                                    {{220, 455}, {320, 505}}},
                                           RectCase{"BottomLeftCorner",
                                                    {540, 960},
                                                    0.f,
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {100, 50},
                                                    {10, 20},
                                                    {10, 20},
                                                    {110, 70},
                                                    {{25, 30}, {75, 55}}},
                                           RectCase{"TopRightCorner",
                                                    {540, 960},
                                                    0.f,
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {100, 50},
                                                    {-10, -20},
                                                    {-110, -70},
                                                    {-10, -20},
                                                    {{465, 905}, {515, 930}}},
                                           RectCase{"StretchedLowerHalf",
                                                    {540, 960},
                                                    0.f,
                                                    {0, 0},
                                                    {1, .5f},
                                                    {.5f, .5f},
                                                    {-20, 0},
                                                    {0, 0},
                                                    {10, 0},
                                                    {-10, 0},
                                                    {{25, 20}, {515, 480}}},
                                           RectCase{"CentredOnTallScreenMatchingHeight",
                                                    {1080, 2400},
                                                    1.f,
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {200, 100},
                                                    {0, 0},
                                                    {-100, -50},
                                                    {100, 50},
                                                    {{415, 1137.5f}, {665, 1262.5f}}},
                                           RectCase{"TopRightOnTallScreenMatchingWidth",
                                                    {1080, 2400},
                                                    0.f,
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {100, 50},
                                                    {-10, -20},
                                                    {-110, -70},
                                                    {-10, -20},
                                                    {{930, 2290}, {1030, 2340}}}),
                         [](const ::testing::TestParamInfo<RectCase>& test) {
                             return std::string(test.param.name);
                         });

TEST_F(UiTest, CanvasScaleFactorFollowsWidthHeightOrTheirBlend) {
    Canvas& canvas = MakeCanvas("hud");
    struct Case {
        glm::vec2 screen;
        float match;
        // The two ratios blend as a geometric mean. 2160x960 is twice the reference width and half
        // its height, so 2 and 0.5 give 1 at match 0.5; likewise 1 and 1.25 give 1.118 rather than
        // 1.125. A screen with no width gives 1.
        float factor;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.f, 1.f},   {{540, 960}, .5f, .5f},         {{1080, 2400}, 0.f, 1.f},
        {{1080, 2400}, 1.f, 1.25f}, {{1080, 2400}, .5f, 1.118034f}, {{2160, 960}, .5f, 1.f},
        {{0, 1920}, 0.f, 1.f},      {{1080, 2400}, 7.f, 1.25f},  // match clamps to 1
    };
    for (const Case& c : cases) {
        canvas.SetMatchWidthOrHeight(c.match);
        // The screen size is passed in, so the world's own screen can stay as it is.
        EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.factor, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UiTest, CanvasObjectCoversTheScreenWhateverItsAnchorsAndABadReferenceIsIgnored) {
    Canvas& canvas = MakeCanvas("hud");
    auto& own = *canvas.GetSceneObject().GetComponent<RectTransform>();
    // On an ordinary child these anchors would tie the rectangle to a tenth of the parent; on the
    // canvas's own object they must not count.
    own.SetAnchors({.2f, .2f}, {.3f, .3f});
    world.GetService<Screen>().SetSize(540, 960);
    // Refused, so the reference stays 1080x1920, which gives a factor of 0.5 on this 540x960
    // screen.
    canvas.SetReferenceResolution({0, 0});

    ExpectRectNear(own.ScreenRect(), {{0, 0}, {540, 960}});
    // The same rectangle in canvas units: 540 / 0.5 = 1080 and 960 / 0.5 = 1920.
    ExpectRectNear(own.WorldRect(), {{0, 0}, {1080, 1920}});
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning).size(), 1u);
}

TEST_F(UiTest, ScaleOnAPopUpShrinksItAndItsChildrenAboutItsPivot) {
    Canvas& canvas = MakeCanvas("popups");
    auto& popup = MakeChild("popup", canvas).AddComponent<RectTransform>();
    popup.SetSizeDelta({400, 400});  // centred: [340,760]-[740,1160]
    // Halves the pop-up about its centre pivot at (540, 960): the 200 units to each side become
    // 100.
    popup.GetTransform().SetLocalScale({.5f, .5f, 1.f});
    int clicks = 0;
    Button& close = MakeButton("close", popup, {0, 0}, {100, 100}, clicks);
    auto& closeRect = *close.GetSceneObject().GetComponent<RectTransform>();
    // Moves the anchors and the pivot from where MakeButton put them to the pop-up's upper right
    // corner. As both anchors still share one point, the size stays 100 by 100.
    closeRect.SetAnchors({1, 1}, {1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetAnchoredPosition({0, 0});

    ExpectRectNear(popup.ScreenRect(), {{440, 860}, {640, 1060}});
    // The button keeps its corner on the pop-up's corner and shrinks with it from 100 to 50
    // pixels.
    ExpectRectNear(closeRect.ScreenRect(), {{590, 1010}, {640, 1060}});

    // Where the button would be at full size is no longer the button.
    driver.ClickAt({700, 1100});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(driver.Click(close));
    EXPECT_EQ(clicks, 1);

    // A pulse on the button inside the shrunk pop-up scales about the button's own pivot.
    close.GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    // The scales multiply: 2 * 0.5 = 1 brings the button to 100 pixels, growing left and down from
    // its upper right pivot.
    ExpectRectNear(closeRect.ScreenRect(), {{540, 960}, {640, 1060}});
}

// --- Canvas groups ---

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndAndTheirFlagsDownTheHierarchy) {
    Canvas& canvas = MakeCanvas("hud");
    SceneObject& dialog = MakeChild("dialog", canvas);
    auto& outer = dialog.AddComponent<CanvasGroup>();
    SceneObject& body = MakeChild("body", dialog);
    auto& inner = body.AddComponent<CanvasGroup>();
    Image& icon = MakeImage("icon", body, {0, 0}, {10, 10});
    icon.SetColor({1, 1, 1, .8f});

    outer.SetAlpha(.5f);
    inner.SetAlpha(.5f);
    // The image's own alpha times that of both groups above it: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(icon.EffectiveColor().a, .2f);
    // Asked at the dialog, the outer group alone counts, since the inner one sits further down.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(dialog), .5f);

    // Either group switching a flag off switches it off below; the other cannot switch it back.
    const bool flagCases[][3] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& [outerOn, innerOn, expected] : flagCases) {
        outer.SetInteractable(outerOn);
        inner.SetInteractable(innerOn);
        outer.SetBlocksRaycasts(outerOn);
        inner.SetBlocksRaycasts(innerOn);
        EXPECT_EQ(CanvasGroup::InteractableAt(icon.GetSceneObject()), expected)
            << "outer " << outerOn << ", inner " << innerOn;
        EXPECT_EQ(CanvasGroup::BlocksRaycastsAt(icon.GetSceneObject()), expected)
            << "outer " << outerOn << ", inner " << innerOn;
    }

    // A disabled group counts for nothing.
    inner.SetInteractable(true);
    inner.SetBlocksRaycasts(true);
    // The last case left the outer flags off, so both queries turning true below shows that a
    // disabled group is skipped. Its alpha drops out too: 0.8 * 0.5 = 0.4.
    outer.SetEnabled(false);
    EXPECT_FLOAT_EQ(icon.EffectiveColor().a, .4f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(icon.GetSceneObject()));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(icon.GetSceneObject()));

    // Alpha is kept within 0 to 1, and NaN, which has no place in that range, becomes 0.
    inner.SetAlpha(3.f);
    EXPECT_FLOAT_EQ(inner.Alpha(), 1.f);
    inner.SetAlpha(std::nanf(""));
    EXPECT_FLOAT_EQ(inner.Alpha(), 0.f);
}

// --- Raycasts ---

TEST_F(UiTest, RaycastListsCanvasesByOrderThenLaterSiblingsFirst) {
    Canvas& back = MakeCanvas("back", 0);
    Image& parent = MakeImage("parent", back, {0, 0}, {100, 100});
    // All the images cover the same square, so the result depends on order alone. A child is
    // listed before its parent, and a later sibling before both.
    Image& child = MakeImage("child", parent, {0, 0}, {100, 100});
    Image& sibling = MakeImage("sibling", back, {0, 0}, {100, 100});
    Canvas& front = MakeCanvas("front", 1);
    Image& frontImage = MakeImage("front image", front, {0, 0}, {100, 100});
    // A canvas nested in the back one sorts on its own and lists its graphics once.
    SceneObject& nestedObject = MakeChild("nested", back);
    // Its order of 5 is compared with those of the other canvases and not just inside its parent,
    // so its image comes first although the back canvas is at 0.
    Canvas& nested = nestedObject.AddComponent<Canvas>();
    nested.SetSortingOrder(5);
    Image& nestedImage = MakeImage("nested image", nestedObject, {0, 0}, {100, 100});

    using Hits = std::vector<Graphic*>;
    EXPECT_EQ(ui.RaycastAll({50, 50}),
              (Hits{&nestedImage, &frontImage, &sibling, &child, &parent}));

    // Lifts the back canvas over the front one: its three graphics move up as a block, while the
    // nested canvas keeps its own place at 5.
    back.SetSortingOrder(2);
    EXPECT_EQ(ui.RaycastAll({50, 50}),
              (Hits{&nestedImage, &sibling, &child, &parent, &frontImage}));
    EXPECT_EQ(ui.RaycastTop({50, 50}), &nestedImage);
    EXPECT_TRUE(ui.RaycastAll({150, 50}).empty());
}

// One pairing of two canvases; `aOnTop` tells which of them must receive the click. Canvas b is
// made later and wins a tie, so where a is expected on top, its layer or its order must have put
// it there.
struct CanvasOrderCase {
    const char* name;
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aOnTop;
};

class CanvasOrder : public UiTest, public ::testing::WithParamInterface<CanvasOrderCase> {};

TEST_P(CanvasOrder, DecidesWhichCanvasGetsTheClick) {
    const CanvasOrderCase& c = GetParam();
    // Layers go from back to front, so Popups lies over Default whatever the orders are: -10 in
    // Popups beats 100 in Default. A name that is not listed sorts as Default and its order still
    // counts there, so 1 beats 0.
    ui.SetSortingLayers({"Default", "Popups"});
    int clicksA = 0, clicksB = 0;
    Canvas& a = MakeCanvas("a");
    MakeButton("button a", a, {0, 0}, {100, 100}, clicksA);
    Canvas& b = MakeCanvas("b");  // created later: on top when everything else ties
    MakeButton("button b", b, {0, 0}, {100, 100}, clicksB);
    // Set after both canvases exist, so the sorting has to follow later changes and not just the
    // state at creation.
    a.SetSortingLayerName(c.layerA);
    a.SetSortingOrder(c.orderA);
    b.SetSortingLayerName(c.layerB);
    b.SetSortingOrder(c.orderB);

    // Both buttons cover this point and each has its own counter, so a click that reached both or
    // neither would fail as well.
    driver.ClickAt({50, 50});

    EXPECT_EQ(clicksA, c.aOnTop ? 1 : 0);
    EXPECT_EQ(clicksB, c.aOnTop ? 0 : 1);
    // The last canvas in back to front order is the one on top, and it must be the same one that
    // got the click.
    EXPECT_EQ(ui.CanvasesBackToFront().back(), c.aOnTop ? &a : &b);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasOrder,
    ::testing::Values(CanvasOrderCase{"TiesGoToTheLaterCanvas", "Default", 0, "Default", 0, false},
                      CanvasOrderCase{"HigherOrderWins", "Default", 5, "Default", 0, true},
                      CanvasOrderCase{"NegativeOrderLoses", "Default", 0, "Default", -1, true},
                      CanvasOrderCase{"LayerBeatsOrder", "Popups", -10, "Default", 100, true},
                      CanvasOrderCase{"UnknownLayerSortsAsDefault", "Nope", 1, "Default", 0, true},
                      CanvasOrderCase{"UnknownLayerStaysBelowAHigherLayer", "Nope", 0, "Popups", -3,
                                      false}),
    [](const ::testing::TestParamInfo<CanvasOrderCase>& test) {
        return std::string(test.param.name);
    });

TEST_F(UiTest, UnknownSortingLayerIsReported) {
    Canvas& canvas = MakeCanvas("hud");
    // The report has to come without a frame being stepped, as the log is read right after this
    // call.
    canvas.SetSortingLayerName("Nope");
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning, "Canvas hud: unknown sorting layer 'Nope', drawn as Default"));
    // An empty list turns into Default alone, so there is still a layer for unknown names to fall
    // back to.
    ui.SetSortingLayers({});
    EXPECT_EQ(ui.SortingLayers(), (std::vector<std::string>{"Default"}));
}

// Each case leaves the only graphic under the pointer unable to take the hit.
TEST_F(UiTest, GraphicsThatCannotTakeHitsAreNotUnderThePointer) {
    // Each entry pairs a name with the change that takes the image out of play. The canvas is
    // passed too, because some cases change it instead of the image.
    const std::vector<std::pair<const char*, std::function<void(Canvas&, Image&)>>> cases = {
        {"inactive object", [](Canvas&, Image& image) { image.GetSceneObject().SetActive(false); }},
        {"disabled graphic", [](Canvas&, Image& image) { image.SetEnabled(false); }},
        {"not a raycast target", [](Canvas&, Image& image) { image.SetRaycastTarget(false); }},
        {"group lets rays through",
         [](Canvas& canvas, Image&) {
             canvas.GetSceneObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         }},
        {"disabled canvas", [](Canvas& canvas, Image&) { canvas.SetEnabled(false); }},
        {"no rectangle",
         [](Canvas&, Image& image) {
             image.GetSceneObject().GetComponent<RectTransform>()->Destroy();
         }},
        {"scaled to nothing",
         [](Canvas&, Image& image) { image.GetTransform().SetLocalScale(glm::vec3(0.f)); }},
    };
    for (const auto& [name, spoil] : cases) {
        Canvas& canvas = MakeCanvas("hud");
        Image& image = MakeImage("image", canvas, {0, 0}, {100, 100});
        // Makes sure that the image can be hit before it is spoiled; otherwise the checks below
        // could pass for the wrong reason.
        ASSERT_TRUE(ui.IsPointerOverUi({50, 50})) << name;

        spoil(canvas, image);
        headless.Step();  // carries out destructions

        EXPECT_FALSE(ui.IsPointerOverUi({50, 50})) << name;
        EXPECT_TRUE(ui.RaycastAll({50, 50}).empty()) << name;
        // Clears the canvas away and steps, so that the next case finds nothing but its own image
        // under the pointer.
        canvas.GetSceneObject().Destroy();
        headless.Step();
    }
}

// --- Clicks ---

TEST_F(UiTest, OnlyTheTopMostOfOverlappingWidgetsIsClicked) {
    Canvas& canvas = MakeCanvas("hud");
    int below = 0, above = 0;
    // This button covers x from 0 to 100 and the next one from 50 to 150, so they overlap between
    // 50 and 100.
    MakeButton("below", canvas, {0, 0}, {100, 100}, below);
    Button& top = MakeButton("above", canvas, {50, 0}, {100, 100}, above);
    // A label on the button, not a raycast target, lets presses through to it.
    SceneObject& labelObject = MakeChild("label", top);
    Place(labelObject, {0, 0}, {100, 100});
    labelObject.AddComponent<TextLabel>().SetRaycastTarget(false);

    driver.ClickAt({75, 50});  // both buttons hold this point
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    driver.ClickAt({25, 50});  // only the lower one does
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    // A plain panel in front swallows the press.
    MakeImage("shade", canvas, {0, 0}, {200, 100});
    // The shade has no button, yet it is a raycast target and covers both points, so neither
    // counter moves.
    driver.ClickAt({75, 50});
    driver.ClickAt({25, 50});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(UiTest, ALockedButtonSwallowsTheClickWithoutRaising) {
    struct Case {
        const char* name;
        // Gets both the button and the group around it, as the lock may be set on either.
        std::function<void(Button&, CanvasGroup& panel)> lock;
        std::function<void(Button&, CanvasGroup& panel)> unlock;
    };
    const Case cases[] = {
        {"button not interactable", [](Button& b, CanvasGroup&) { b.SetInteractable(false); },
         [](Button& b, CanvasGroup&) { b.SetInteractable(true); }},
        {"group not interactable", [](Button&, CanvasGroup& g) { g.SetInteractable(false); },
         [](Button&, CanvasGroup& g) { g.SetInteractable(true); }},
        {"button disabled", [](Button& b, CanvasGroup&) { b.SetEnabled(false); },
         [](Button& b, CanvasGroup&) { b.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        Canvas& canvas = MakeCanvas("hud");
        int behind = 0, front = 0;
        MakeButton("behind", canvas, {0, 0}, {100, 100}, behind);
        SceneObject& panel = MakeChild("panel", canvas);
        CanvasGroup& group = panel.AddComponent<CanvasGroup>();
        // Put together step by step, since the panel is an object and MakeButton takes a component
        // as the parent.
        Image& frontImage = MakeImage("front", panel, {0, 0}, {100, 100});
        Button& button = frontImage.GetSceneObject().AddComponent<Button>();
        button.onClick.AddListener([&front] { ++front; });

        c.lock(button, group);
        EXPECT_FALSE(button.IsInteractable()) << c.name;
        driver.ClickAt({50, 50});
        // Both counters matter: the locked button must not fire, and since its image still takes
        // the hit, the button behind must not fire either.
        EXPECT_EQ(front, 0) << c.name;
        EXPECT_EQ(behind, 0) << c.name << ": the click fell through";

        c.unlock(button, group);
        // The same click after unlocking shows that it was the lock, and not the layout, that held
        // it back.
        driver.ClickAt({50, 50});
        EXPECT_EQ(front, 1) << c.name;
        EXPECT_EQ(behind, 0) << c.name;
        // The listeners refer to counters that are local to this round, so the canvas and its
        // buttons go before the counters do.
        canvas.GetSceneObject().Destroy();
        headless.Step();
    }
}

TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameInteractableWidget) {
    Canvas& canvas = MakeCanvas("hud");
    int clicksA = 0, clicksB = 0;
    Button& a = MakeButton("a", canvas, {0, 0}, {100, 100}, clicksA);
    MakeButton("b", canvas, {200, 0}, {100, 100}, clicksB);
    // A press on the button's icon belongs to the button.
    Image& icon = MakeImage("icon", a, {10, 10}, {20, 20});

    // Button a covers x from 0 to 100 and b from 200 to 300. Pressing one and releasing on the
    // other clicks neither, in both directions.
    Press({50, 50});
    Release({250, 50});
    Press({250, 50});
    Release({50, 50});
    Press({150, 50});  // between the buttons
    Release({50, 50});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);

    // Wandering off and coming back before letting go still counts.
    Press({20, 20});
    Drag({250, 50});
    // The press began on the icon and the release lands beside it, on the button's own image. Both
    // belong to button a, and it is the button that has to match, not the graphic.
    Release({50, 50});
    EXPECT_EQ(clicksA, 1);
    // Aims at the icon's centre, (20, 20), where the icon lies over the button's own image.
    EXPECT_TRUE(driver.Click(icon));
    EXPECT_EQ(clicksA, 2);
    // A release with no press before it clicks nothing.
    Release({50, 50});
    EXPECT_EQ(clicksA, 2);

    // A pop-up that starts animating between press and release locks the button in time.
    Press({50, 50});
    // The press found the button unlocked, so the release has to check the state again.
    a.SetInteractable(false);
    Release({50, 50});
    EXPECT_EQ(clicksA, 2);
    // Unlocked again, so that in the next part only the destruction can keep the click from
    // counting.
    a.SetInteractable(true);

    // The pressed button going away before the release is no click and no harm.
    Press({50, 50});
    a.GetSceneObject().Destroy();
    // Carries out the destruction while the press is still pending, so the release meets a pressed
    // button that no longer exists.
    headless.Step();
    Release({50, 50});
    EXPECT_EQ(clicksA, 2);
}

// --- Toggles and sliders ---

TEST_F(UiTest, ToggleRaisesOnlyWhenItsValueChanges) {
    Canvas& canvas = MakeCanvas("settings");
    Image& background = MakeImage("sound", canvas, {0, 0}, {100, 100});
    Toggle& sound = background.GetSceneObject().AddComponent<Toggle>();
    Image& tick = MakeImage("tick", background, {0, 0}, {10, 10});
    tick.SetRaycastTarget(false);
    // Ties the image to the toggle's state at once: the toggle starts off, so the tick is switched
    // off before anything changes.
    sound.SetCheckmark(&tick);
    std::vector<bool> raised;
    sound.onValueChanged.AddListener([&raised](bool on) { raised.push_back(on); });
    EXPECT_FALSE(tick.IsEnabled());

    sound.SetIsOn(false);
    EXPECT_TRUE(raised.empty());
    sound.SetIsOn(true);
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    EXPECT_TRUE(tick.IsEnabled());
    sound.SetIsOn(true);
    EXPECT_EQ(raised.size(), 1u);

    // Changes the state and the tick but raises nothing, so the list stays at one entry.
    sound.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(sound.IsOn());
    EXPECT_FALSE(tick.IsEnabled());
    EXPECT_EQ(raised.size(), 1u);

    EXPECT_TRUE(driver.Click(background));
    EXPECT_TRUE(sound.IsOn());
    driver.Click(background);
    // The first true comes from SetIsOn and the other two entries from the clicks, on and then
    // off; the silent change left no entry.
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false}));

    sound.SetInteractable(false);
    // The toggle is off here, so a click that got through would turn it on and add a fourth entry.
    driver.Click(background);
    EXPECT_FALSE(sound.IsOn());
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(UiTest, TogglesOfAGroupWorkAsTabs) {
    Canvas& canvas = MakeCanvas("cards");
    auto& group = canvas.GetSceneObject().AddComponent<ToggleGroup>();
    std::vector<std::string> raised;
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        // The plates are 90 wide and start every 100 units, so they do not overlap and a click
        // reaches a single tab.
        Image& plate = MakeImage("tab " + std::to_string(i), canvas, {i * 100.f, 0}, {90, 50});
        Toggle& tab = plate.GetSceneObject().AddComponent<Toggle>();
        tab.SetGroup(&group);
        // `i` is copied because it changes with the loop, while the list is shared by reference.
        tab.onValueChanged.AddListener(
            [&raised, i](bool on) { raised.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(&tab);
    }
    // Silent, so the record starts empty with tab 0 shown. Tab 1 stays off throughout the next
    // click and so adds no entry to it.
    tabs[0]->SetIsOnWithoutNotify(true);
    driver.Click(*tabs[2]);
    EXPECT_EQ(raised, (std::vector<std::string>{"0-", "2+"})) << "the others go off first";
    // Outside a group this click would turn the toggle off; here it changes nothing and so raises
    // nothing.
    driver.Click(*tabs[2]);
    EXPECT_TRUE(tabs[2]->IsOn()) << "the tab shown stays on";
    EXPECT_EQ(raised.size(), 2u);
    // Leaving also takes the tab off the group's list, which is checked at the end: the other two
    // remain, in their old order.
    tabs[1]->SetGroup(nullptr);
    tabs[1]->SetIsOn(true);
    EXPECT_TRUE(tabs[2]->IsOn()) << "one that left the group changes nothing in it";
    EXPECT_EQ(group.Toggles(), (std::vector<Toggle*>{tabs[0], tabs[2]}));
}

TEST_F(UiTest, SliderClampsRaisesOnChangeAndFollowsTheDraggedPointer) {
    Canvas& canvas = MakeCanvas("hud");
    Image& track = MakeImage("progress", canvas, {100, 0}, {200, 20});
    Slider& slider = track.GetSceneObject().AddComponent<Slider>();
    auto& fill = MakeChild("fill", track).AddComponent<RectTransform>();
    // Starts with anchors that the slider has to replace on both sides: the left one goes to 0 and
    // the right one to the value's place in the range.
    fill.SetAnchors({.3f, 0}, {.3f, 1});
    slider.SetFillRect(&fill);
    std::vector<float> raised;
    slider.onValueChanged.AddListener([&raised](float value) { raised.push_back(value); });

    slider.SetValue(.25f);
    slider.SetValue(.25f);
    slider.SetValue(7.f);
    slider.SetValue(std::nanf(""));
    // Two of the four calls raise: the repeated 0.25 changes nothing, 7 is clamped to 1, and NaN
    // is ignored.
    EXPECT_EQ(raised, (std::vector<float>{.25f, 1.f}));
    EXPECT_EQ(fill.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(1, 1));

    // The track runs from x = 100 to 300, so this press gives (150 - 100) / 200 = 0.25 and the
    // drag after it (250 - 100) / 200 = 0.75.
    Press({150, 10});
    EXPECT_FLOAT_EQ(slider.Value(), .25f);
    Drag({250, 10});
    EXPECT_FLOAT_EQ(slider.Value(), .75f);
    Drag({900, 10});  // past the end
    // The pointer has left the track's rectangle, yet the slider that took the press still follows
    // it. Releasing at the same place changes nothing and adds no entry.
    Release({900, 10});
    EXPECT_EQ(raised, (std::vector<float>{.25f, 1.f, .25f, .75f, 1.f}));

    slider.SetValueWithoutNotify(.5f);
    EXPECT_EQ(raised.size(), 5u);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, .5f);

    // A range that moves the value into it raises; the fill follows the new place in the range.
    slider.SetRange(.6f, 1.6f);
    EXPECT_FLOAT_EQ(slider.Value(), .6f);
    EXPECT_EQ(raised.size(), 6u);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.f);
    // 0.6 fits into 0 to 1.2, so the value stays and nothing is raised, but its place in the range
    // is now 0.6 / 1.2 = 0.5.
    slider.SetRange(0.f, 1.2f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, .5f);
    EXPECT_EQ(raised.size(), 6u);
    // The maximum is below the minimum, so the call is refused and the old minimum of 0 stays.
    slider.SetRange(2.f, 1.f);
    EXPECT_FLOAT_EQ(slider.MinValue(), 0.f);

    // A display-only bar ignores the pointer.
    slider.SetInteractable(false);
    // If this press got through, it would set 0.75 * 1.2 = 0.9 instead of leaving 0.6.
    Press({250, 10});
    Drag({280, 10});
    Release({280, 10});
    EXPECT_FLOAT_EQ(slider.Value(), .6f);
}

// --- Driver ---

TEST_F(UiTest, DriverPressesAndReleasesAtTheWidgetsCentreOnScreen) {
    world.GetService<Screen>().SetSize(
        540, 960);  // half size: widget centres land at half their canvas place
    Canvas& canvas = MakeCanvas("hud");
    // The centre is at (100 + 200 / 2, 200 + 100 / 2) = (200, 250) in canvas units, which is (100,
    // 125) on the half-size screen.
    Image& buy = MakeImage("buy", canvas, {100, 200}, {200, 100});
    std::vector<PointerSample> fed;
    // A driver can also be given a function that takes its samples; this one keeps them for
    // inspection instead of passing them to the UI.
    UiDriver recording([&fed](const PointerSample& sample) { fed.push_back(sample); });

    EXPECT_TRUE(recording.Click(buy));

    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[0].position, glm::vec2(100, 125));
    // The first sample is the press, with down and held set; the second is the release at the same
    // point, with up alone.
    EXPECT_TRUE(fed[0].down && fed[0].held && !fed[0].up);
    EXPECT_EQ(fed[1].position, glm::vec2(100, 125));
    EXPECT_TRUE(fed[1].up && !fed[1].held && !fed[1].down);

    // Nothing to aim at: nothing is fed.
    Image& offScreen = MakeImage("away", canvas, {5000, 0}, {10, 10});
    SceneObject& bare = MakeChild("bare", canvas);
    Image& noRect = bare.AddComponent<Image>();
    // This image starts 2500 pixels to the right on a screen 540 wide, and the next one has no
    // RectTransform. Each click returns false, and the two together leave two warnings.
    EXPECT_FALSE(recording.Click(offScreen));
    EXPECT_FALSE(recording.Click(noRect));
    EXPECT_EQ(fed.size(), 2u);
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning).size(), 2u);
}

TEST_F(UiTest, ATapThroughTheWorldsInputClicksTheButtonUnderIt) {
    Canvas& canvas = MakeCanvas("hud");
    int clicks = 0;
    Button& buy = MakeButton("buy", canvas, {100, 200}, {200, 100}, clicks);
    const Rect rect = buy.GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
    // Unlike the fixture's driver, this goes through the world's input and steps the world, so it
    // also covers the way from input to the UI system. The one call has to bring both the press
    // and the release for the click to count.
    world.GetService<InputDriver>().TapAndStep(rect.Center());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
