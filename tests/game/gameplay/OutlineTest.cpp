/*
 * Tests that the outline control swaps a model's outline colour and width for its override values
 * and back, touching only the renderers it lists. The model's parts and an unrelated champion
 * share one material, so a change that leaks into it shows up on the other champion. Checks read
 * the material each renderer really draws with, and whether it has a copy of its own.
 */
#include "game/gameplay/ToonOutlineControl.h"

#include <gtest/gtest.h>

#include <memory>

#include <glm/vec4.hpp>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;

const glm::vec4 kBaseColor{0.1f, 0.1f, 0.1f, 1.f};
const glm::vec4 kHighlightColor{1.f, 0.9f, 0.f, 1.f};
constexpr float kBaseWidth = 0.02f;
constexpr float kHighlightWidth = 0.08f;

// A champion model (body, and a hat under a holder that can be hidden) and a second champion
// made from the same template, all drawing with one shared toon material.
struct OutlinedModel {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    // Has to come before the renderers below, whose initialisers call AddRenderer and assign this
    // material.
    std::shared_ptr<engine::Material> toon = std::make_shared<engine::Material>("toon", "Toon");
    engine::SceneObject& model = world.CreateObject("model");
    engine::MeshRenderer& body = AddRenderer(world.CreateObject("body", model));
    engine::SceneObject& hatHolder = world.CreateObject("hatHolder", model);
    engine::MeshRenderer& hat = AddRenderer(world.CreateObject("hat", hatHolder));
    engine::MeshRenderer& otherChampion = AddRenderer(world.CreateObject("other"));
    ToonOutlineControl* outline = nullptr;

    OutlinedModel() {
        toon->SetColor("_OtlColor", kBaseColor);
        toon->SetFloat("_OtlWidth", kBaseWidth);
        // Holds back the control's creation step until the constructor ends, so it finds the
        // renderers and overrides already set. Added without such a scope it looks at once and
        // reports a missing renderer, as the last test shows.
        engine::World::ConstructionScope scope(world);
        outline = &model.AddComponent<ToonOutlineControl>();
        outline->rends = {&body, &hat};
        outline->outlineColorOverride = kHighlightColor;
        outline->outlineWidthOverride = kHighlightWidth;
    }

    engine::MeshRenderer& AddRenderer(engine::SceneObject& object) {
        auto& rend = object.AddComponent<engine::MeshRenderer>();
        rend.SetSharedMaterial(toon);
        return rend;
    }
};

// The ASSERT only leaves this helper, so a renderer without a material fails the test but does not
// stop it.
void ExpectOutline(const engine::Renderer& rend, const glm::vec4& color, float width) {
    const engine::Material* drawn = rend.DrawnMaterial();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetColor("_OtlColor"), color) << rend.GetName();
    EXPECT_FLOAT_EQ(drawn->GetFloat("_OtlWidth"), width) << rend.GetName();
}

TEST(ToonOutline, HighlightThenStopRestoresTheLookReadOnCreationOnOwnCopiesOnly) {
    OutlinedModel m;
    // Later edits of the shared material are not the normal look any more.
    m.toon->SetColor("_OtlColor", glm::vec4(0.5f));
    m.toon->SetFloat("_OtlWidth", 0.5f);

    m.outline->OverrideOutline();
    ExpectOutline(m.body, kHighlightColor, kHighlightWidth);
    ExpectOutline(m.hat, kHighlightColor, kHighlightWidth);
    // The other champion follows the edited shared material, at 0.5, and never sees the highlight.
    ExpectOutline(m.otherChampion, glm::vec4(0.5f), 0.5f);
    EXPECT_FALSE(m.otherChampion.HasOwnMaterial());

    m.outline->StopOverrideOutline();
    ExpectOutline(m.body, kBaseColor, kBaseWidth);
    ExpectOutline(m.hat, kBaseColor, kBaseWidth);
    EXPECT_EQ(m.toon->GetColor("_OtlColor"), glm::vec4(0.5f));
    EXPECT_FLOAT_EQ(m.toon->GetFloat("_OtlWidth"), 0.5f);

    // The bool form does the same as the two calls above: true highlights and false restores.
    m.outline->OverrideOutline(true);
    ExpectOutline(m.body, kHighlightColor, kHighlightWidth);
    m.outline->OverrideOutline(false);
    ExpectOutline(m.body, kBaseColor, kBaseWidth);
}

TEST(ToonOutline, APartHiddenThroughItsParentKeepsItsNormalOutlineWhenShownAgain) {
    OutlinedModel m;
    m.hatHolder.SetActive(false);  // the hat itself stays active; its parent hides it
    m.outline->OverrideOutline(true);
    m.hatHolder.SetActive(true);

    ExpectOutline(m.body, kHighlightColor, kHighlightWidth);
    ExpectOutline(m.hat, kBaseColor, kBaseWidth);
    // A part that is hidden when the highlight starts is skipped entirely, so it gets no copy and
    // goes on drawing the shared material.
    EXPECT_FALSE(m.hat.HasOwnMaterial());
}

TEST(ToonOutline, WithoutRenderersItReportsTheAuthoringErrorAndSwitchesNothing) {
    testing_support::HeadlessWorld headless;
    engine::SceneObject& model = headless.World().CreateObject("model");
    auto& outline = model.AddComponent<ToonOutlineControl>();
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Error, "model (ToonOutlineControl) needs a first renderer with a material."));
    // Both calls must simply return when the renderer list is empty.
    outline.OverrideOutline(true);
    outline.StopOverrideOutline();
}

}  // namespace
