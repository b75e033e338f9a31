/*
 * Checks the result panel from the damage share through the spinning multiplier wheel to the gold
 * paid, along with the number formatting and counting labels used to show amounts. UpdateResult
 * sets the base amount, the arrow's angle selects a multiplier, and Claim pays their product into
 * the save file. Time moves only when a test steps its headless world, so arrow angles and counts
 * can be predicted from the number of frames.
 */
#include "game/ui/UIResult.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextCountAnimation.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(UIResult, TheBaseAmountIsTheEarningsShareOfTheDamageTruncated) {
    testing_support::HeadlessWorld headless;
    engine::SceneObject& panel = headless.World().CreateObject("Lose Panel");
    UIResult& result = panel.AddComponent<UIResult>();
    result.earnedTxt =
        headless.World().CreateObject("Earned", panel).AddComponent<engine::TextLabel>();
    engine::SceneObject& bonusNote = headless.World().CreateObject("Bonus", panel);
    result.levelCompleteBonusTxt = bonusNote;

    struct Case {
        std::int64_t dealt, required;
        bool bonus;
        int level;
        std::int64_t base;
        const char* shown;
    };
    // The base is earning * dealt / required, rounded down: 25000 * 250 / 1000 = 6250. The label
    // cuts rather than rounds too, so 6250 reads 6.2K. A required amount of 0 must give 0 instead
    // of dividing by it.
    for (const Case& c : {Case{250, 1000, false, 10, 6250, "6.2K"},  // earning 25000
                          Case{999, 1000, false, 0, 39, "39"},       // 39.96 truncated
                          Case{1, 1, true, 9, 102400, "102.4K"},     // a won bonus level
                          Case{0, 0, false, 5, 0, "0"},              // nothing was required
                          // Earning × dealt passes the 64-bit range, the share does not.
                          Case{1000, 2000, false, 10000, 199600299900012500, "199.6Q"},
                          // The earning itself is held at the top; the share is still exact.
                          Case{3, 4, false, 1 << 30, 6917529027641081855, "6.9S"}}) {
        result.UpdateResult(c.dealt, c.required, c.bonus, c.level);
        EXPECT_EQ(result.earnBase, c.base) << c.dealt << "/" << c.required;
        EXPECT_EQ(result.earnedTxt->Text(), c.shown);
        EXPECT_EQ(bonusNote.IsActiveSelf(), c.bonus);
    }
}

TEST(UIManager, AbbreviationKeepsOneTruncatedDecimalOfTheLargestUnit) {
    struct Case {
        std::int64_t num;
        const char* text;
    };
    // These values fit in 32 bits, so both functions must agree on them. Truncation keeps 999999
    // at 999.9K, where rounding would give 1000.0K. Negative numbers are printed in full.
    for (const Case& c :
         {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.0K"}, Case{1099, "1.0K"},
          Case{1999, "1.9K"}, Case{12345, "12.3K"}, Case{999999, "999.9K"}, Case{1000000, "1.0M"},
          Case{1050000, "1.0M"}, Case{1100000, "1.1M"}, Case{123456789, "123.4M"},
          Case{1000000000, "1.0B"}, Case{INT32_MAX, "2.1B"}, Case{-1500, "-1500"}}) {
        EXPECT_EQ(UIManager::AbbreviationLongString(c.num), c.text) << c.num;
        EXPECT_EQ(UIManager::AbbreviationIntString(static_cast<std::int32_t>(c.num)), c.text)
            << c.num;
    }
    // Too large for the 32-bit function, so only the 64-bit one is called. INT64_MIN has no
    // positive counterpart in 64 bits, so code that negates its input first would overflow here.
    for (const Case& c : {Case{1'000'000'000'000, "1.0T"}, Case{1'000'000'000'000'000, "1.0Q"},
                          Case{1'000'000'000'000'000'000, "1.0S"}, Case{INT64_MAX, "9.2S"},
                          Case{INT64_MIN, "-9223372036854775808"}})
        EXPECT_EQ(UIManager::AbbreviationLongString(c.num), c.text) << c.num;
}

// A result panel with a six-segment wheel, shown (so its wheel spins) and paying out through
// the ad facade, which grants every reward at once while advertising is switched off.
struct Wheel {
    Wheel() {
        world.CreateObject("Advertisements").AddComponent<Orvane::Ads::Advertisements>();
        engine::SceneObject& object = world.CreateObject("Win Panel");
        // The panel stays inactive until its multipliers, arrow and labels are set, because
        // showing it is what starts the wheel, and the wheel needs them.
        object.SetActive(false);
        UIResult& result = object.AddComponent<UIResult>();
        result.multipler = {2, 3, 5, 2, 4, 3};
        result.arrow = world.CreateObject("Arrow", object);
        result.goldClaimTxt = world.CreateObject("Claim", object).AddComponent<engine::TextLabel>();
        result.earnedTxt = world.CreateObject("Earned", object).AddComponent<engine::TextLabel>();
        object.SetActive(true);
        result.earnBase = 1000;
        panel = &result;
    }
    // Sets the angle about z directly. While the wheel spins, a later step turns the arrow on from
    // here, so read the multiplier or claim before stepping.
    void PointAt(float degrees) {
        panel->arrow->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)));
    }

    // Must be declared before world, which is initialised from it. Both are ready before the
    // constructor body runs.
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    UIResult* panel = nullptr;
};

TEST(UIResult, SixSegmentsOfSixtyDegreesAreCentredOnMultiplesOfSixty) {
    Wheel wheel;
    EXPECT_FLOAT_EQ(wheel.panel->segmentArc, 60.f);
    EXPECT_FLOAT_EQ(wheel.panel->halfSegmentArc, 30.f);
    struct Case {
        float degrees;
        std::int64_t multiplier;
    };
    // Each segment owns its lower edge but not its upper one: 29.9 is still segment 0 and 30 is
    // already segment 1. Segment 0 spans the wrap, from 330 through 360 to 30, so 350 and -10 both
    // give its x2.
    for (const Case& c : {Case{0.f, 2}, Case{29.9f, 2}, Case{30.f, 3}, Case{89.9f, 3},
                          Case{90.f, 5}, Case{150.f, 2}, Case{209.9f, 2}, Case{210.f, 4},
                          Case{329.9f, 3}, Case{330.f, 2}, Case{350.f, 2}, Case{-10.f, 2}}) {
        wheel.PointAt(c.degrees);
        EXPECT_EQ(wheel.panel->GetCurrentMultipler(), c.multiplier) << c.degrees;
    }
}

TEST(UIResult, TheArrowTurnsInGameTimeAndTheClaimButtonFollowsIt) {
    Wheel wheel;
    ASSERT_TRUE(wheel.panel->spinning) << "the wheel starts when the panel shows";
    // With game time frozen, frames still run but the arrow must not move. The label reads 1000 *
    // 2, so it uses the base that was set after the panel was shown.
    wheel.world.GetTime().SetTimeScale(0.f);
    wheel.headless.StepSeconds(1.0);
    EXPECT_EQ(wheel.panel->GetCurrentMultipler(), 2) << "still at 0 degrees";
    EXPECT_EQ(wheel.panel->goldClaimTxt->Text(), "2.0K");

    wheel.world.GetTime().SetTimeScale(1.f);
    // Twenty frames at 60 a second are a third of a second. Each stop in this test lies well
    // inside a segment (60, 180 and 225 degrees), so a small timing error can't change the
    // multiplier.
    wheel.headless.Step(20);  // 60 degrees at 180 a second
    EXPECT_EQ(wheel.panel->GetCurrentMultipler(), 3);
    EXPECT_EQ(wheel.panel->goldClaimTxt->Text(), "3.0K");
    wheel.headless.Step(40);  // 180 degrees
    EXPECT_EQ(wheel.panel->GetCurrentMultipler(), 2);
    wheel.headless.Step(15);  // 225 degrees
    EXPECT_EQ(wheel.panel->GetCurrentMultipler(), 4);
    EXPECT_EQ(wheel.panel->goldClaimTxt->Text(), "4.0K");
}

TEST(UIResult, ClaimStopsTheWheelAndPaysTheBaseTimesTheMultiplierUnderTheArrow) {
    Wheel wheel;
    wheel.PointAt(120.f);  // segment 2: x5
    // Starting from a balance other than zero shows that the claim adds to the gold instead of
    // replacing it.
    Kelm::SaveLoad::SaveFile().SetGold(7);

    wheel.panel->Claim();

    EXPECT_FALSE(wheel.panel->spinning);
    EXPECT_TRUE(wheel.panel->isEarned);
    EXPECT_EQ(Kelm::SaveLoad::SaveFile().Gold(), 7 + 5000);
    EXPECT_EQ(wheel.panel->earnedTxt->Text(), "5.0K");
    // Once isEarned is set, neither a second Claim nor Get may pay again, even after more frames
    // have passed.
    wheel.headless.StepSeconds(1.0);
    wheel.panel->Claim();
    wheel.panel->Get();
    EXPECT_EQ(Kelm::SaveLoad::SaveFile().Gold(), 7 + 5000) << "paid once";
}

// Covers both modes of SetTargetValue: true writes the target at once, without a step, while false
// counts towards it over the following frames.
TEST(UITextCountAnimation, CountsToTheTargetOverASecondInWholeNumbers) {
    testing_support::HeadlessWorld headless;
    engine::SceneObject& object = headless.World().CreateObject("Score");
    auto& label = object.AddComponent<engine::TextLabel>();
    auto& counter = object.AddComponent<UITextCountAnimation>();
    counter.useSeperator = true;
    ASSERT_EQ(counter.tmgui.Get(), &label) << "the label on the same object";

    counter.SetTargetValue(12345, true);
    EXPECT_EQ(label.Text(), "12,345");
    counter.SetTargetValue(-1234567, true);
    EXPECT_EQ(label.Text(), "-1,234,567");
    counter.SetTargetValue(0, true);
    EXPECT_EQ(label.Text(), "0");

    // A steady count would be at about 500 after half a second. Being above that shows that the
    // count starts fast and slows down.
    counter.SetTargetValue(1000, false);
    headless.StepSeconds(0.5);
    EXPECT_GT(counter.currentValue, 500) << "quick out of the gate";
    EXPECT_LT(counter.currentValue, 1000);
    counter.SetTargetValue(2000, false);  // the count goes on from where it is
    // Two frames later the value must be above this one, so giving a new target in mid-count
    // doesn't restart from zero.
    const int from = counter.currentValue;
    headless.Step(2);
    EXPECT_GT(counter.currentValue, from);
    headless.StepSeconds(1.0);
    EXPECT_EQ(counter.currentValue, 2000);
    EXPECT_EQ(label.Text(), "2,000");

    counter.useSeperator = false;
    counter.SetTargetValue(54321, false);
    headless.Step(3);
    // Three frames are far too few to finish the count. Hiding the object must write the final
    // number at once, since a stopped count would otherwise leave a partial one on the label.
    object.SetActive(false);
    EXPECT_EQ(label.Text(), "54321") << "a hidden counter lands on its target";
    headless.StepSeconds(1.0);
    EXPECT_EQ(label.Text(), "54321");
}

}  // namespace
