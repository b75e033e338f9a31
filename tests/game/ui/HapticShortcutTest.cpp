/*
 * Checks when a haptic shortcut passes calls on to the haptics service, whose record of calls the
 * tests read back: a cooldown in game time limits repeats, and a switch mutes everything.
 */
#include <gtest/gtest.h>

#include "engine/Haptics.h"
#include "game/ui/HapticShortcut.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(HapticShortcut, PlaysOncePerCooldownOfGameTime) {
    testing_support::HeadlessWorld headless;
    auto& haptics = headless.World().GetService<engine::Haptics>();
    auto& shortcut = headless.World().CreateObject("Haptic").AddComponent<HapticShortcut>();
    shortcut.hapticType = engine::HapticKind::LightImpact;
    shortcut.hapticCooldown = 0.5f;
    headless.Step();

    // Three calls in one frame count as one play, and the call 0.3 s later still falls inside the
    // 0.5 s cooldown.
    for (int i = 0; i < 3; ++i)
        shortcut.PlayHaptic();
    headless.StepSeconds(0.3);
    shortcut.PlayHaptic();
    EXPECT_EQ(haptics.PlayCount(engine::HapticKind::LightImpact), 1);

    // 0.3 + 0.25 = 0.55 s have now passed since the first play. The refused calls must not have
    // restarted the cooldown, or this one would be refused too.
    headless.StepSeconds(0.25);
    shortcut.PlayHaptic();
    EXPECT_EQ(haptics.PlayCount(engine::HapticKind::LightImpact), 2);

    headless.World().GetTime().SetTimeScale(0.f);
    headless.StepSeconds(1.0);
    shortcut.PlayHaptic();
    EXPECT_EQ(haptics.PlayCount(engine::HapticKind::LightImpact), 2)
        << "a paused game does not count down";
}

TEST(HapticShortcut, TheGlobalSwitchSilencesEveryCall) {
    testing_support::HeadlessWorld headless;
    auto& haptics = headless.World().GetService<engine::Haptics>();
    auto& shortcut = headless.World().CreateObject("Haptic").AddComponent<HapticShortcut>();
    shortcut.SetHapticsActive(false);
    haptics.Clear();  // switching off stops what plays
    shortcut.PlayHaptic();
    shortcut.PlayVibrate();
    EXPECT_TRUE(haptics.Calls().empty());

    // Switching on adds no record of its own, so the four calls below give exactly four entries.
    // No time passes after the muted calls, so these must not have started a cooldown that blocks
    // the next play.
    shortcut.SetHapticsActive(true);
    shortcut.PlayHaptic();
    shortcut.PlayVibrate();
    shortcut.StopContinuousHaptic(false);
    shortcut.StopAllHaptics(true);
    ASSERT_EQ(haptics.Calls().size(), 4u);
    EXPECT_EQ(haptics.Calls()[0].kind, engine::HapticKind::Selection);
    EXPECT_EQ(haptics.Calls()[1].action, engine::HapticAction::Vibrate);
    EXPECT_EQ(haptics.Calls()[2].action, engine::HapticAction::StopContinuous);
    EXPECT_EQ(haptics.Calls()[3].action, engine::HapticAction::StopAll);
}

}  // namespace
