/*
 * Checks which calls Haptics records and passes on through its Sent event, both while it is
 * enabled and while it is switched off. The tests reduce the recorded calls to pairs of action and
 * kind and compare whole lists, so a missing, extra or reordered call fails.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Haptics.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;
using Entry = std::pair<HapticAction, HapticKind>;

// Drops the frame number of each call, so the expected lists need only action and kind.
std::vector<Entry> Entries(const Haptics& haptics) {
    std::vector<Entry> entries;
    for (const HapticCall& call : haptics.Calls())
        entries.emplace_back(call.action, call.kind);
    return entries;
}

TEST(Haptics, RecordsEveryCallInOrderButNoneForKindNone) {
    HeadlessWorld headless;
    Haptics& haptics = headless.World().GetService<Haptics>();
    std::vector<Entry> sent;
    haptics.Sent.AddListener(
        [&](const HapticCall& call) { sent.emplace_back(call.action, call.kind); });
    EXPECT_TRUE(haptics.IsEnabled());

    // Steps before the first call so that its recorded frame is 3 and not the starting value.
    headless.Step(3);
    haptics.Play(HapticKind::Success);
    haptics.Play(HapticKind::None);
    haptics.Play(HapticKind::HeavyImpact);
    haptics.Vibrate();
    haptics.StopContinuous();
    haptics.StopAll();
    // Repeats an earlier kind: equal calls are not merged, so the play count for it is 2.
    haptics.Play(HapticKind::HeavyImpact);

    const std::vector<Entry> expected = {
        {HapticAction::Play, HapticKind::Success}, {HapticAction::Play, HapticKind::HeavyImpact},
        {HapticAction::Vibrate, HapticKind::None}, {HapticAction::StopContinuous, HapticKind::None},
        {HapticAction::StopAll, HapticKind::None}, {HapticAction::Play, HapticKind::HeavyImpact},
    };
    EXPECT_EQ(Entries(haptics), expected);
    EXPECT_EQ(sent, expected) << "the platform hears exactly what was recorded";
    EXPECT_EQ(haptics.PlayCount(HapticKind::HeavyImpact), 2);
    EXPECT_EQ(haptics.PlayCount(HapticKind::None), 0);
    EXPECT_EQ(haptics.Calls().front().frame, 3u);
}

TEST(Haptics, NothingGetsThroughWhileSwitchedOff) {
    HeadlessWorld headless;
    Haptics& haptics = headless.World().GetService<Haptics>();
    haptics.Vibrate();
    haptics.SetEnabled(false);
    EXPECT_EQ(Entries(haptics), (std::vector<Entry>{{HapticAction::Vibrate, HapticKind::None},
                                                    {HapticAction::StopAll, HapticKind::None}}))
        << "switching off silences a running vibration";
    // Empties the record, so the check below sees only calls made while switched off.
    haptics.Clear();

    haptics.Play(HapticKind::Failure);
    haptics.Vibrate();
    haptics.StopAll();
    // Switching off a second time must not record another StopAll.
    haptics.SetEnabled(false);
    EXPECT_TRUE(haptics.Calls().empty());

    haptics.SetEnabled(true);
    haptics.Play(HapticKind::Selection);
    EXPECT_EQ(Entries(haptics), (std::vector<Entry>{{HapticAction::Play, HapticKind::Selection}}));
}

}  // namespace
}  // namespace engine
