/*
 * Measures the cost of a world frame in which thirty animated fighters keep attacking. One
 * controller is built up front and shared by all the animators; the timed loop then triggers idle
 * fighters and steps the world, while clip events reach a counter through each fighter's relay.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventRelay.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/World.h"

namespace {

std::shared_ptr<const engine::AnimatorController> FighterController() {
    auto controller = std::make_shared<engine::AnimatorController>("Fighter");
    controller->AddTrigger("attack");
    controller->AddBool("walk");
    controller->AddBool("dead");
    controller->AddInteger("variant");
    // Kept in a variable because the event has to be added before the clip goes into its state;
    // 0.4 is halfway through the 0.8 clip.
    auto attack = std::make_shared<engine::AnimationClip>("attack", 0.8f, false);
    attack->AddEvent(0.4f, "Hit");
    controller->AddState("Idle", std::make_shared<engine::AnimationClip>("idle", 1.f, true));
    controller->AddState("Walk", std::make_shared<engine::AnimationClip>("walk", 0.7f, true));
    controller->AddState("Attack", attack);
    controller->AddState("Dead", std::make_shared<engine::AnimationClip>("dead", 1.f, false));
    // The benchmark sets neither "dead" nor "walk", so fighters only go between Idle and Attack.
    controller->AddAnyStateTransition("Dead").When("dead", engine::ConditionMode::True);
    controller->AddTransition("Idle", "Walk").When("walk", engine::ConditionMode::True);
    controller->AddTransition("Walk", "Idle").When("walk", engine::ConditionMode::False);
    controller->AddTransition("Idle", "Attack").When("attack", engine::ConditionMode::True);
    // Depends on no parameter, so a fighter returns to Idle by itself and the loop can trigger it
    // again.
    controller->AddTransition("Attack", "Idle").ExitTime(1);
    return controller;
}

// A full fight: both boards of fifteen champions attack over and over, each hit reaching a
// relay handler. One iteration is one world frame.
void BM_AnimatorFrameThirtyFighters(benchmark::State& state) {
    engine::World world;
    const auto controller = FighterController();
    std::vector<engine::Animator*> animators;
    long hits = 0;
    for (int i = 0; i < 30; ++i) {
        engine::SceneObject& fighter = world.CreateObject("fighter");
        fighter.AddComponent<engine::AnimationEventRelay>().On(
            "Hit", [&hits](const engine::AnimationEventArgs&) { ++hits; });
        animators.push_back(&fighter.AddComponent<engine::Animator>(controller));
    }
    for (auto _ : state) {
        // Idle is the only state with a transition on "attack", so the trigger is not set again
        // during a swing.
        for (engine::Animator* animator : animators)
            if (animator->IsInState("Idle"))
                animator->SetTrigger("attack");
        world.Step();
    }
    // Keeps the compiler from discarding the count as unused.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_AnimatorFrameThirtyFighters);

}  // namespace
