/*
 * Checks what the draw list gathers from a world: meshes, shadows, effects and the bars and labels
 * that float over fighters. Two tests use the real main scene through a shared setup, which plays
 * a few frames and keeps the board and one champion at hand. They change the game, collect again
 * and compare, since a list shows the world as it was when collected. The other two need no game
 * content: one tests hiding under covered screen areas with a hand-made camera, the other builds a
 * small object tree to follow fading.
 */
#include "platform/SceneDrawList.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "scenes/GameSetup.h"
#include "scenes/SceneList.h"
#include "support/HeadlessWorld.h"

namespace {

// Starts the game afresh for each test that creates one, so a drag or a changed material does not
// carry over.
struct Battle {
    testing_support::HeadlessWorld headless;
    // Members are initialised in declaration order, so the headless world must stay above this
    // reference to it.
    engine::World& world = headless.World();
    MergeChamp* board = nullptr;
    Champion* champion = nullptr;  // the starting champion in slot 2

    Battle() {
        std::string error;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // setup is reported and the code runs on.
        EXPECT_NE(scenes::SetUpGame(world, FUZZBOLT_SOURCE_CONTENT_DIR, error), nullptr) << error;
        world.LoadScene(scenes::kMainScene);
        world.Step(3);
        board = world.ActiveScene().FindRoot("Player Board")->GetComponent<MergeChamp>();
        champion = board->slots[2]->Unit();
    }
    platform::SceneDrawList Collect() {
        platform::SceneDrawList list;
        list.Collect(world);
        return list;
    }
    // The highest part drawn within a step of the champion: its head.
    float Top(const platform::SceneDrawList& list) const {
        // Comparing x and z alone keeps a lifted part matched to its champion, whatever its
        // height.
        const glm::vec3 at = champion->GetTransform().Position();
        // This value comes back unchanged when no mesh is near enough. The fourth column of a
        // model matrix is its translation, so the result is the height of a part's origin and not
        // of its topmost vertex.
        float top = -1e9f;
        for (const auto& mesh : list.Meshes())
            if (glm::distance(glm::vec2(mesh.model[3].x, mesh.model[3].z), glm::vec2(at.x, at.z)) <
                0.8f)
                top = std::max(top, mesh.model[3].y);
        return top;
    }
};

TEST(SceneDrawList, GathersTheBattleScenesFiguresShadowsLabelsAndEffects) {
    Battle battle;
    ASSERT_NE(battle.champion, nullptr);
    const platform::SceneDrawList list = battle.Collect();
    EXPECT_GT(list.Meshes().size(), 40u) << "scenery, slot markers and two champions";
    EXPECT_EQ(list.Shadows().size(), 2u) << "one under each champion";
    const auto label =
        std::find_if(list.Widgets().begin(), list.Widgets().end(),
                     [](const auto& w) { return w.kind == platform::WorldWidget::Kind::Label; });
    ASSERT_NE(label, list.Widgets().end());
    EXPECT_EQ(label->text, "1") << "the player's champion shows its level";

    // No frame is stepped between starting the effect and collecting, so it has to be listed at
    // once.
    battle.board->slots[2]->GetSceneObject().GetComponent<MergeChampSlot>()->PlayMergeVFX();
    const platform::SceneDrawList withEffect = battle.Collect();
    EXPECT_TRUE(std::any_of(withEffect.Effects().begin(), withEffect.Effects().end(),
                            [](const auto& e) { return e.name == "Merge"; }));
}

TEST(SceneDrawList, PosesFiguresFromTheirAnimatorAndShowsTheMaterialsFlashAndOutline) {
    Battle battle;
    ASSERT_NE(battle.champion, nullptr);
    // Measured before the drag, as the later height only means something relative to this one.
    const float standing = battle.Top(battle.Collect());
    battle.champion->DoDrag(true);
    // The animator changes state as frames pass, so the pose is checked after a few of them.
    battle.world.Step(5);
    ASSERT_TRUE(battle.champion->animator->IsInState("Drag"));
    EXPECT_GT(battle.Top(battle.Collect()), standing + 0.2f) << "held up while dragged";
    // The scene itself is left as the game made it: the pose is drawn only.
    EXPECT_EQ(battle.champion->animator->GetSceneObject().GetTransform().LocalPosition(),
              glm::vec3(0.f));

    auto* body = battle.champion->GetSceneObject().GetComponentInChildren<engine::MeshRenderer>();
    body->GetMaterial().SetFloat("_Lumin", 0.8f);
    body->GetMaterial().SetFloat("_OtlWidth", 0.06f);
    const platform::SceneDrawList list = battle.Collect();
    // One mesh must carry both values. Exact comparison works because they are passed on without
    // arithmetic.
    EXPECT_TRUE(std::any_of(list.Meshes().begin(), list.Meshes().end(), [](const auto& m) {
        return m.lumin == 0.8f && m.outlineWidth == 0.06f;
    }));
}

TEST(SceneDrawList, HidesOnlyWhatLiesWhollyUnderTheCoveredPartsOfTheView) {
    // A camera at the origin looking down +z (the renderer's eye looks down -z), 90 degrees.
    const glm::mat4 viewProjection = glm::perspectiveRH_NO(glm::radians(90.f), 1.f, 0.1f, 100.f) *
                                     glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
    platform::SceneDrawList list;
    // The middle half of a 100x100 view.
    list.SetCovered({{{25.f, 25.f}, {75.f, 75.f}}}, {100.f, 100.f});
    struct Case {
        const char* what;
        glm::vec3 low, high;
        bool hidden;
    };
    // The first box reaches 0.5 / 9.5 = 0.05, well inside 0.5. The second reaches 0.8 / 1 = 0.8,
    // past it. The third starts at 6 / 10.5 = 0.57, just outside. The last has corners behind the
    // eye, where dividing by depth gives no usable position, so it must stay visible.
    const Case cases[] = {
        {"small, in the middle", {-0.5f, -0.5f, 9.5f}, {0.5f, 0.5f, 10.5f}, true},
        {"reaching past the cover's edge", {-0.8f, -0.8f, 1.f}, {0.8f, 0.8f, 1.5f}, false},
        {"beside the cover", {6.f, -0.5f, 9.5f}, {7.f, 0.5f, 10.5f}, false},
        {"reaching behind the eye", {-0.1f, -0.1f, -1.f}, {0.1f, 0.1f, 10.f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.Hidden(viewProjection, c.low, c.high), c.hidden) << c.what;
    // A new cover replaces the old one, so the box hidden a moment ago is drawn again.
    list.SetCovered({}, {100.f, 100.f});
    EXPECT_FALSE(list.Hidden(viewProjection, cases[0].low, cases[0].high)) << "nothing covered";
}

TEST(SceneDrawList, WorldBarsAndLabelsFadeWithTheirGroupsAndThoseOnACanvasAreLeftToIt) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    // A fighter fading out (its group at half), its bar's fill fading once more below the bar.
    engine::SceneObject& fighter = world.CreateObject("fighter");
    // A group's alpha multiplies into what lies below it, so this half reaches both the bar and
    // the level label.
    fighter.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    engine::SceneObject& bar = world.CreateObject("bar", fighter);
    bar.AddComponent<engine::Slider>();
    engine::SceneObject& fill = world.CreateObject("fill", bar);
    fill.AddComponent<engine::Image>().SetColor({1.f, 0.f, 0.f, 0.8f});
    fill.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& level = world.CreateObject("level", fighter).AddComponent<engine::TextLabel>();
    level.SetText("7");
    level.SetColor({1.f, 1.f, 1.f, 1.f});
    // A disabled group fades nothing.
    auto& idle = level.GetSceneObject().AddComponent<engine::CanvasGroup>();
    idle.SetAlpha(0.1f);
    // If it counted, the label's alpha would be 0.5 * 0.1 = 0.05 instead of 0.5.
    idle.SetEnabled(false);
    // The same on a canvas is the UI's to draw.
    engine::SceneObject& hud = world.CreateObject("hud");
    hud.AddComponent<engine::Canvas>();
    // The panel puts the canvas two levels above the bar and label, so looking at the direct
    // parent would not find it.
    engine::SceneObject& panel = world.CreateObject("panel", hud);
    world.CreateObject("bar", panel).AddComponent<engine::Slider>();
    world.CreateObject("label", panel).AddComponent<engine::TextLabel>().SetText("HUD");
    world.Step();

    platform::SceneDrawList list;
    list.Collect(world);
    ASSERT_EQ(list.Widgets().size(), 2u) << "the canvas's bar and label are not world widgets";
    for (const platform::WorldWidget& widget : list.Widgets()) {
        // The owner is the fighter at the top of the tree, not the bar or label object itself.
        EXPECT_EQ(widget.owner, fighter.InstanceId());
        // The bar takes its colour from the fill image below it: 0.8 * 0.5 * 0.5 = 0.2.
        if (widget.kind == platform::WorldWidget::Kind::Bar)
            EXPECT_FLOAT_EQ(widget.color.a, 0.8f * 0.5f * 0.5f) << "both groups over the fill";
        else
            EXPECT_FLOAT_EQ(widget.color.a, 0.5f) << "the fighter's group only";
    }
}

}  // namespace
