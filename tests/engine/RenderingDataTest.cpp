/*
 * Checks the data behind rendering without drawing anything: particle effects, materials,
 * renderers, bone lists and lines. The tests build objects in a headless world, move its clock by
 * hand, and compare what the getters return, in places also the captured log. Two fixtures share
 * their setup: one holds a three-level chain of particle effects, the other two mesh renderers
 * that start on the same material.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

// --- Particle effects ---

// A burst with a child spark and a grandchild smoke effect, each emitting for 2 s (or looping)
// with particles living 0.5 s.
class ParticleTest : public ::testing::Test {
protected:
    // Each object is the parent of the next, so index 0 is the burst, 1 the spark and 2 the smoke.
    // The flag lists compared in the tests follow this order.
    ParticleTest() {
        World& world = headless.World();
        SceneObject& root = world.CreateObject("burst");
        SceneObject& spark = world.CreateObject("spark", root);
        SceneObject& smoke = world.CreateObject("smoke", spark);
        for (SceneObject* object : {&root, &spark, &smoke}) {
            auto& effect = object->AddComponent<ParticleEffect>();
            effect.SetDuration(2);
            effect.SetParticleLifetime(0.5f);
            effects.push_back(&effect);
        }
    }

    ParticleEffect& Root() { return *effects[0]; }
    std::vector<bool> Emitting() const { return Each(&ParticleEffect::IsEmitting); }
    std::vector<bool> Playing() const { return Each(&ParticleEffect::IsPlaying); }
    // Calls the given member function on each effect, root first, so that one comparison covers
    // the whole chain.
    std::vector<bool> Each(bool (ParticleEffect::*query)() const) const {
        std::vector<bool> out;
        for (const ParticleEffect* effect : effects)
            out.push_back((effect->*query)());
        return out;
    }

    HeadlessWorld headless;
    // Plain pointers that own nothing; the components belong to objects in the headless world.
    std::vector<ParticleEffect*> effects;
};

using Flags = std::vector<bool>;

TEST_F(ParticleTest, StopEndsEmissionDownTheHierarchyWhileParticlesFadeOut) {
    for (ParticleEffect* effect : effects)
        effect->SetLoop(true);
    Root().Play();
    // 3 s is past the 2 s duration, so without looping the effects would have stopped emitting by
    // now.
    headless.StepSeconds(3);
    EXPECT_EQ(Emitting(), (Flags{true, true, true})) << "looping effects outlast their duration";

    Root().Stop();
    EXPECT_EQ(Emitting(), (Flags{false, false, false}));
    EXPECT_EQ(Playing(), (Flags{true, true, true})) << "live particles are still fading";
    // Particles live 0.5 s after the stop: at 0.4 s some are left, and at 0.4 + 0.2 = 0.6 s none
    // are.
    headless.StepSeconds(0.4);
    EXPECT_EQ(Playing(), (Flags{true, true, true}));
    headless.StepSeconds(0.2);
    EXPECT_EQ(Playing(), (Flags{false, false, false}));

    // Playing the root starts the whole chain again, which lets the next line show that
    // Stop(false) leaves the children alone.
    Root().Play();
    Root().Stop(false);
    EXPECT_EQ(Emitting(), (Flags{false, true, true})) << "without children only the root stops";
    // The second argument removes the live particles, so nothing plays any more even though no
    // step has run in between.
    Root().Stop(true, true);
    EXPECT_EQ(Playing(), (Flags{false, false, false})) << "cleared particles are gone at once";
}

TEST_F(ParticleTest, OnePassEndsAfterDurationAndLifetimeInGameTime) {
    ParticleEffect& unscaled = *effects[1];
    unscaled.SetUseUnscaledTime(true);
    Root().Play();
    headless.StepSeconds(1);
    EXPECT_FLOAT_EQ(Root().ElapsedTime(), 1.f);

    headless.World().GetTime().SetTimeScale(0);
    // At scale 0 the root stays at 1 s, while the unscaled spark reaches 1 + 5 = 6 s, beyond its
    // 2.5 s.
    headless.StepSeconds(5);
    EXPECT_TRUE(Root().IsEmitting()) << "game time stands still";
    EXPECT_FALSE(unscaled.IsPlaying()) << "real time ran on past 2 s + 0.5 s";

    headless.World().GetTime().SetTimeScale(1);
    // The root goes on from 1 s to 2.2 s, past the end of emission at 2 s but before its last
    // particles die at 2.5 s. The 0.4 s that follow take it to 2.6 s.
    headless.StepSeconds(1.2);
    EXPECT_FALSE(Root().IsEmitting());
    EXPECT_TRUE(Root().IsPlaying());
    headless.StepSeconds(0.4);
    EXPECT_FALSE(Root().IsPlaying());
    // Once the pass is over, the elapsed time is back at zero instead of staying at its last
    // value.
    EXPECT_EQ(Root().ElapsedTime(), 0.f);
}

TEST_F(ParticleTest, OnlyActiveEffectsPlayAndSwitchingOffClears) {
    SceneObject& spark = effects[1]->GetSceneObject();
    spark.SetActive(false);
    Root().Play();
    // The smoke stays off too: its own switch is untouched, but its parent, the spark, is
    // inactive.
    EXPECT_EQ(Playing(), (Flags{true, false, false})) << "effects on an inactive object stay off";

    spark.SetActive(true);
    Root().Play();
    // Both effects below the root are playing here. Switching the object off ends them at once,
    // with no fading as after Stop().
    spark.SetActive(false);
    EXPECT_EQ(Playing(), (Flags{true, false, false}));

    // A pooled impact: it starts by itself when taken out of the pool.
    effects[2]->SetPlayOnAwake(true);
    // Of the two effects that become active again, only the smoke has play-on-awake set. The spark
    // does not take up the playing that was cut off.
    spark.SetActive(true);
    EXPECT_EQ(Playing(), (Flags{true, false, true}));
}

// --- Materials and renderers ---

TEST(Material, FloatsAndColoursShareOneNameSpace) {
    Material material("champion", "Toon");
    material.SetFloat("_OtlWidth", 0.02f);
    material.SetColor("_OtlColor", {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(material.GetFloat("_OtlWidth"), 0.02f);
    EXPECT_EQ(material.GetColor("_OtlColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(material.HasProperty("_OtlColor"));

    // A property that was not set reads as zero in whichever type is asked for, so a caller that
    // must tell zero from unset needs HasProperty().
    EXPECT_FALSE(material.HasProperty("_Lumin"));
    EXPECT_EQ(material.GetFloat("_Lumin"), 0.f);
    EXPECT_EQ(material.GetFloat("_OtlColor"), 0.f) << "a colour is not read as a float";
    EXPECT_EQ(material.GetColor("_OtlWidth"), glm::vec4(0.f));

    // A name holds one value of one type. Setting the other type replaces the value, and reading
    // with the old type falls back to zero.
    material.SetColor("_OtlWidth", {0, 0, 1, 1});
    EXPECT_EQ(material.GetColor("_OtlWidth"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(material.GetFloat("_OtlWidth"), 0.f) << "the colour replaced the float";
}

TEST(Material, ANumberedPropertyIsTheSamePropertyAsItsName) {
    // A MaterialProperty stands for a name by number. Building it again from the same name gives
    // the same number, so one can be kept and used with several materials.
    const MaterialProperty lumin("_Lumin");
    EXPECT_EQ(MaterialProperty("_Lumin").Id(), lumin.Id());
    EXPECT_NE(MaterialProperty("_OtlWidth").Id(), lumin.Id());

    Material material("champion", "Toon");
    material.SetFloat("_OtlWidth", 0.02f);
    material.SetFloat("_Lumin", 0.1f);
    // _Lumin was set second here, so the lookup by number has to find the right entry rather than
    // the first one.
    EXPECT_FLOAT_EQ(material.GetFloat(lumin), 0.1f);
    material.SetFloat(lumin, 0.8f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Lumin"), 0.8f);
    EXPECT_FLOAT_EQ(material.GetFloat("_OtlWidth"), 0.02f);

    // Added by number, the property shows under its name, in the order of first setting.
    Material fresh;
    fresh.SetFloat(lumin, 0.5f);
    fresh.SetColor("_Color", {1, 1, 1, 1});
    ASSERT_EQ(fresh.Properties().size(), 2u);
    EXPECT_EQ(fresh.Properties()[0].first, "_Lumin");
    EXPECT_EQ(fresh.GetColor("_Lumin"), glm::vec4(0.f)) << "a float is not read as a colour";
    const MaterialProperty color("_Color");
    EXPECT_TRUE(fresh.HasProperty(color));
    EXPECT_FALSE(fresh.HasProperty(MaterialProperty("_OtlColor")));
    EXPECT_EQ(fresh.GetColor(color), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(fresh.GetColor(lumin), glm::vec4(0.f)) << "nor by its number";
    const Material copy = fresh;
    EXPECT_FLOAT_EQ(copy.GetFloat(lumin), 0.5f) << "a copy keeps the numbers";
}

// Two champions made from one template, sharing its material.
class RendererTest : public ::testing::Test {
protected:
    RendererTest()
        : shared(std::make_shared<Material>("champion", "Toon")),
          first(headless.World().CreateObject("first").AddComponent<MeshRenderer>()),
          second(headless.World().CreateObject("second").AddComponent<MeshRenderer>()) {
        shared->SetFloat("_Lumin", 0.f);
        shared->SetColor("_OtlColor", {0, 0, 0, 1});
        // Both renderers now draw the same Material object, so a write to it shows in both until
        // one of them takes its own copy.
        first.SetSharedMaterial(shared);
        second.SetSharedMaterial(shared);
    }

    // Must be declared before the two renderer references: members are initialised in declaration
    // order, and the references are bound to components in this world.
    HeadlessWorld headless;
    std::shared_ptr<Material> shared;
    MeshRenderer& first;
    MeshRenderer& second;
};

TEST_F(RendererTest, OwnMaterialIsCopiedOnFirstUseAndTakesTheWrites) {
    EXPECT_EQ(first.DrawnMaterial(), shared.get());
    // Asking which material is drawn made no copy; GetMaterial() does. Code that only reads should
    // therefore use DrawnMaterial() or SharedMaterial() to keep the sharing.
    Material& own = first.GetMaterial();
    EXPECT_NE(&own, shared.get());
    EXPECT_NE(&own, second.SharedMaterial().get());
    EXPECT_EQ(own.Name(), "champion");
    EXPECT_EQ(own.Shader(), "Toon");
    EXPECT_EQ(own.GetColor("_OtlColor"), glm::vec4(0, 0, 0, 1))
        << "the copy starts with the shared values";

    own.SetFloat("_Lumin", 1.f);
    EXPECT_EQ(&first.GetMaterial(), &own) << "one copy per renderer";
    EXPECT_EQ(first.DrawnMaterial(), &own);
    // The renderer still remembers the shared material beside its own copy, and draws the copy.
    EXPECT_EQ(first.SharedMaterial(), shared);
    EXPECT_EQ(shared->GetFloat("_Lumin"), 0.f)
        << "the hit flash stays on the champion that was hit";
    EXPECT_EQ(second.DrawnMaterial()->GetFloat("_Lumin"), 0.f);

    shared->SetFloat("_Lumin", 0.3f);
    EXPECT_FLOAT_EQ(own.GetFloat("_Lumin"), 1.f)
        << "the copy no longer follows the shared material";
    EXPECT_NE(&second.GetMaterial(), &own);
    // The second renderer copied only now, after the shared value became 0.3, so its copy starts
    // at 0.3 while the first one's stays at 1.
    EXPECT_FLOAT_EQ(second.GetMaterial().GetFloat("_Lumin"), 0.3f);
}

TEST_F(RendererTest, NewSharedMaterialDropsTheOwnCopy) {
    first.GetMaterial().SetFloat("_Lumin", 1.f);
    auto other = std::make_shared<Material>("ghost", "Unlit");
    first.SetSharedMaterial(other);
    EXPECT_FALSE(first.HasOwnMaterial());
    EXPECT_EQ(first.DrawnMaterial(), other.get());
    // The next own copy is made from the new shared material, hence its name.
    EXPECT_EQ(first.GetMaterial().Name(), "ghost");
}

TEST_F(RendererTest, WithoutAMaterialTheOwnCopyStartsEmpty) {
    first.SetSharedMaterial(nullptr);
    // A renderer may have no material at all, so DrawnMaterial() can return null and callers have
    // to check it.
    EXPECT_EQ(first.DrawnMaterial(), nullptr);
    // GetMaterial() returns a reference and needs something to refer to, so it makes an empty
    // material and logs a warning.
    first.GetMaterial().SetFloat("_Lumin", 1.f);
    EXPECT_FLOAT_EQ(first.DrawnMaterial()->GetFloat("_Lumin"), 1.f);
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning,
        "first (engine::MeshRenderer) has no material; it gets an empty one of its own."));
}

TEST(SkinnedMeshRenderer, CopiedBoneListsPointAtTheSameBones) {
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& hips = world.CreateObject("Hips");
    SceneObject& spine = world.CreateObject("Spine", hips);
    auto mesh = std::make_shared<Mesh>("Knight", PrimitiveShape::Capsule);
    auto& body = world.CreateObject("body").AddComponent<SkinnedMeshRenderer>();
    body.SetSharedMesh(mesh);
    body.SetBones({hips, spine});
    body.SetRootBone(hips);
    auto& armour = world.CreateObject("armour").AddComponent<SkinnedMeshRenderer>();
    armour.SetBones(body.Bones());
    ASSERT_EQ(armour.Bones().size(), 2u);
    EXPECT_EQ(armour.Bones()[1], &spine);
    EXPECT_EQ(body.SharedMesh()->Shape(), PrimitiveShape::Capsule);

    spine.Destroy();
    // The step lets the destruction be carried out before the bone list is read again.
    headless.Step();
    EXPECT_FALSE(armour.Bones()[1]) << "a destroyed bone reads as none";
    EXPECT_EQ(body.RootBone(), &hips);
}

// --- Lines ---

TEST(LineRenderer, PointsResizeKeepTheirPrefixAndRefuseBadIndices) {
    HeadlessWorld headless;
    auto& line = headless.World().CreateObject("trail").AddComponent<LineRenderer>();
    line.SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(line.PositionCount(), 3);

    // Growing from 3 to 5 keeps points 0 to 2 and adds points 3 and 4 at the origin.
    line.SetPositionCount(5);
    EXPECT_EQ(line.GetPosition(2), glm::vec3(3, 0, 0));
    EXPECT_EQ(line.GetPosition(4), glm::vec3(0.f)) << "new points start at the origin";
    line.SetPosition(4, {5, 1, 0});
    line.SetPositionCount(2);
    EXPECT_EQ(line.Positions(), (std::vector<glm::vec3>{{1, 0, 0}, {2, 0, 0}}));

    // With two points, the valid indices are 0 and 1. The writes to 2 and -1 are dropped, and the
    // read of 7 gives the origin.
    line.SetPosition(2, {9, 9, 9});
    line.SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line.GetPosition(7), glm::vec3(0.f));
    EXPECT_EQ(line.PositionCount(), 2) << "writing past the end does not grow the line";
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning, "trail (engine::LineRenderer) has no point -1 (it has 2)."));
    // One warning for each of the two refused writes and one for the refused read.
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning).size(), 3u);

    // A negative count empties the line, and a count of 1 << 30 is cut to 65536 points.
    line.SetPositionCount(-3);
    EXPECT_EQ(line.PositionCount(), 0);
    line.SetPositionCount(1 << 30);
    EXPECT_EQ(line.PositionCount(), 1 << 16) << "an absurd count is capped";
}

}  // namespace
}  // namespace engine
