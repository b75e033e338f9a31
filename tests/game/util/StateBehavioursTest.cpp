/*
 * Attaches state behaviours to the "Dance" state of a small two-state animator and checks what
 * entering that state does. The controller template builds the states and passes its arguments to
 * the behaviour under test. Setting the "dance" trigger and stepping once enters the state, and
 * "stop" with another step leaves it, so a test can enter it repeatedly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "game/util/ActiveRootMotion.h"
#include "game/util/RandomAnimValue.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::ConditionMode;

std::shared_ptr<const AnimationClip> Clip(const char* name) {
    return std::make_shared<AnimationClip>(name, 1.f, true);
}

// Idle, and a "Dance" state entered whenever the "dance" trigger is set.
template <class Behaviour, class... Args>
std::shared_ptr<AnimatorController> DanceController(Args... args) {
    auto controller = std::make_shared<AnimatorController>("Dancer");
    controller->AddTrigger("dance");
    controller->AddTrigger("stop");
    // The starting value of -1 is one that no test expects, so a behaviour that fails to write the
    // parameter can't pass unnoticed.
    controller->AddFloat("variant", -1.f);
    controller->AddState("Idle", Clip("idle"));
    controller->AddState("Dance", Clip("dance")).AddBehaviour<Behaviour>(args...);
    controller->AddTransition("Idle", "Dance").When("dance", ConditionMode::True);
    controller->AddTransition("Dance", "Idle").When("stop", ConditionMode::True);
    return controller;
}

// Returns "variant" as it stands just after the dance is entered. It then goes back to Idle, which
// the next call relies on, since the behaviour acts on entry.
float DanceOnce(testing_support::HeadlessWorld& headless, engine::Animator& animator) {
    animator.SetTrigger("dance");
    headless.Step();
    const float value = animator.GetFloat("variant");
    animator.SetTrigger("stop");
    headless.Step();
    return value;
}

TEST(StateBehaviours, RandomAnimValueRoundsHalvesToEven) {
    struct Case {
        float value;
        bool round;
        float expected;
    };
    for (const Case& c : {Case{2.5f, true, 2.f}, Case{3.5f, true, 4.f}, Case{2.7f, true, 3.f},
                          Case{2.5f, false, 2.5f}}) {
        testing_support::HeadlessWorld headless;
        // The lower and upper limits are equal, so the random pick has one possible result and
        // only the rounding is tested. Rounding halves upwards would turn 2.5 into 3; here it
        // becomes 2, while 3.5 becomes 4.
        auto controller = DanceController<RandomAnimValue>(std::string("variant"), c.value, c.value,
                                                           c.round, false);
        auto& animator =
            headless.World().CreateObject("dancer").AddComponent<engine::Animator>(controller);
        EXPECT_EQ(DanceOnce(headless, animator), c.expected) << c.value;
    }
}

TEST(StateBehaviours, RandomAnimValueWithPlayOnceSetsOnlyOnTheFirstEntry) {
    testing_support::HeadlessWorld headless;
    // The last argument turns on play-once.
    auto controller =
        DanceController<RandomAnimValue>(std::string("variant"), 1.f, 1.f, true, true);
    auto& animator =
        headless.World().CreateObject("dancer").AddComponent<engine::Animator>(controller);
    EXPECT_EQ(DanceOnce(headless, animator), 1.f);
    // A value the behaviour would never pick. If the second entry wrote again, it would go back to
    // 1.
    animator.SetFloat("variant", 7.f);
    EXPECT_EQ(DanceOnce(headless, animator), 7.f);
}

TEST(StateBehaviours, ActiveRootMotionSnapsToTheParentAndSwitchesRootMotion) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& holder = world.CreateObject("holder");
    holder.GetTransform().SetPosition({3, 0, 1});
    engine::SceneObject& model = world.CreateObject("model", holder);
    // Puts the model at (3.5, 0, 1.5) in the world, so reaching the holder's (3, 0, 1) requires a
    // real move.
    model.GetTransform().SetLocalPosition({0.5f, 0, 0.5f});
    auto controller = DanceController<ActiveRootMotion>(false, true, false);
    auto& animator = model.AddComponent<engine::Animator>(controller);
    // Switched on first so that the behaviour has something to change; otherwise the final check
    // could pass without it doing anything.
    animator.SetApplyRootMotion(true);
    animator.SetTrigger("dance");
    headless.Step();
    EXPECT_EQ(model.GetTransform().Position(), glm::vec3(3, 0, 1));
    EXPECT_FALSE(animator.ApplyRootMotion());
}

}  // namespace
