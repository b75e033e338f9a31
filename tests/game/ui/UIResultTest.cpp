#include "game/ui/UIResult.h"

#include <gtest/gtest.h>

#include "engine/TextLabel.h"
#include "game/ui/UIManager.h"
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
    for (const Case& c : {Case{250, 1000, false, 10, 6250, "6.2K"},  // earning 25000
                          Case{999, 1000, false, 0, 39, "39"},       // 39.96 truncated
                          Case{1, 1, true, 9, 102400, "102.4K"},     // a won bonus level
                          Case{0, 0, false, 5, 0, "0"}}) {           // nothing was required
        result.UpdateResult(c.dealt, c.required, c.bonus, c.level);
        EXPECT_EQ(result.earnBase, c.base) << c.dealt << "/" << c.required;
        EXPECT_EQ(result.earnedTxt->Text(), c.shown);
        EXPECT_EQ(bonusNote.IsActiveSelf(), c.bonus);
    }
}

TEST(UIManager, AbbreviationTruncatesToOneDecimalOfTheLargestUnit) {
    struct Case {
        std::int64_t num;
        const char* text;
    };
    for (const Case& c : {Case{-5000, "-5000"}, Case{0, "0"}, Case{999, "999"}, Case{1000, "1.0K"},
                          Case{1599, "1.5K"}, Case{999999, "999.9K"}, Case{1000000, "1.0M"},
                          Case{32580250000, "32.5B"}, Case{INT64_MAX, "9.2S"}})
        EXPECT_EQ(UIManager::AbbreviationLongString(c.num), c.text) << c.num;
    EXPECT_EQ(UIManager::AbbreviationIntString(INT32_MAX), "2.1B");
}

}  // namespace
