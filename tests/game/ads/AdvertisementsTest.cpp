#include "game/ads/Advertisements.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "support/HeadlessWorld.h"

namespace {

using Orvane::Ads::Advertisements;

TEST(Advertisements, WithAdvertisingSwitchedOffRewardsAndInterstitialsCompleteAtOnce) {
    testing_support::HeadlessWorld headless;
    headless.World().CreateObject("Advertisements").AddComponent<Advertisements>();
    Advertisements& ads = *Advertisements::Instance();

    int closed = 0;
    ads.ShowInterstitial([&closed] { ++closed; }, "", true);
    EXPECT_EQ(closed, 1);

    int rewarded = 0;
    bool earned = false;
    EXPECT_FALSE(ads.ShowRewardedVideo(
        [&](bool reward) {
            ++rewarded;
            earned = reward;
        },
        "BuyUnit"))
        << "no video is on screen";
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(earned);

    ads.ShowInterstitial(nullptr, "", true);
    EXPECT_FALSE(ads.ShowRewardedVideo(nullptr, "ClaimMultiply")) << "no completion is fine";
}

}  // namespace
