/*
 * Runs app-open advertisements in a simulated world: loading by tiers, going stale, being shown
 * and dismissed, returning from the background, and appearing during loading. Each test starts its
 * own AdsWorld, some with a JSON text saying how the advertisements behave, and steps it until the
 * wanted state comes about. Outcomes are read from the screen, the log, the time scale and
 * callback counters. The callbacks capture locals by reference, so the world is stepped only while
 * those locals live.
 */
#include "game/ads/AppOpenAdManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "AdsWorld.h"
#include "engine/SceneObject.h"
#include "game/ads/CustomAppOpenAdmob.h"
#include "game/ads/LoadOpenAdsAfterLoadFlashScreen.h"
#include "game/core/AdSwitches.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "game/dialogs/ILoadingScreen.h"

namespace {

using engine::LogLevel;
using Orvane::Ads::CustomAppOpenAdmob;
using namespace std::chrono_literals;

// Precondition: the advertiser behind AppOpen() is a CustomAppOpenAdmob, since the cast's result
// is dereferenced at once. The tests need the concrete type to start a load by hand and to replace
// its clock.
CustomAppOpenAdmob& Adapter(ads_testing::AdsWorld& world) {
    return *dynamic_cast<CustomAppOpenAdmob*>(world.AppOpen().GetAppOpenAdvertiser());
}

// Showing() is null when the screen is empty, so the format is read only after that check. An
// advertisement of another format also gives false, which lets the tests tell an app-open one from
// an interstitial or a rewarded video.
bool AppOpenOnScreen(ads_testing::AdsWorld& world) {
    const sdk::ShowingAd* ad = world.Screen().Showing();
    return ad && ad->format == sdk::AdFormat::AppOpen;
}

// The tiers are tried in order until one loads; after three failures nothing is loaded.
TEST(AppOpenAds, TheTiersAreTriedInOrder) {
    struct Case {
        const char* units;
        bool loads;
    };
    // The first case sets no error for tier-3, so two failures are followed by a load. In the
    // second all three tiers fail and nothing becomes available. Both must log a request for each
    // tier.
    const Case cases[] = {
        {R"({"tier-1": {"loadError": "no_fill"}, "tier-2": {"loadError": "timeout"}})", true},
        {R"({"tier-1": {"loadError": "no_fill"}, "tier-2": {"loadError": "no_fill"},
             "tier-3": {"loadError": "no_fill"}})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ads_testing::AdsWorld world;
        world.Start(std::string(R"({"loadTimeoutSeconds": 1, "appOpen": {"units": )") + c.units +
                    "}}");
        world.StepSeconds(40);
        for (int tier = 1; tier <= 3; ++tier)
            EXPECT_TRUE(world.Log().Contains(
                LogLevel::Info, "Start request Open App Ads: Tier" + std::to_string(tier) +
                                    "- ID:tier-" + std::to_string(tier)));
        EXPECT_EQ(world.Log().Contains(LogLevel::Info, "LoadAppOpenAd App open ad is loaded"),
                  c.loads);
        EXPECT_EQ(world.AppOpen().IsAppOpenAdAvailable(), c.loads);
        EXPECT_EQ(world.Log().Count(LogLevel::Info, "Start request Open App Ads: Tier1- ID:tier-1"),
                  1)
            << "after three failures nothing more is asked for";
        // The tier goes back to the first: the next load asks for it again.
        world.Log().Clear();
        Adapter(world).LoadAppOpenAd(nullptr);
        EXPECT_TRUE(
            world.Log().Contains(LogLevel::Info, "Start request Open App Ads: Tier1- ID:tier-1"));
    }
}

// A loaded advertisement is fresh for four hours of the UTC clock.
TEST(AppOpenAds, AnAdvertisementLoadedFourHoursAgoIsStale) {
    // 239 and 241 minutes lie one minute either side of the 240-minute limit, so a small slip in
    // the comparison turns one of them over.
    for (const auto age : {3h + 59min, 4h + 1min}) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::minutes>(age).count());
        ads_testing::AdsWorld world;
        world.Start();
        auto now = std::chrono::system_clock::time_point{} + 1000h;
        // The lambda reads now by reference, so adding age below moves the adapter's clock without
        // any stepping. It is installed before the wait for the load, so the age is measured on
        // this clock.
        Adapter(world).utcNow = [&now] { return now; };
        ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
        now += age;
        const bool fresh = age < 4h;
        EXPECT_EQ(world.AppOpen().IsAppOpenAdAvailable(), fresh);
        EXPECT_EQ(world.AppOpen().ShowAppOpenAd(nullptr), fresh);
        world.StepSeconds(0.1);
        EXPECT_EQ(AppOpenOnScreen(world), fresh);
    }
}

// Shown, it stops the game; dismissed, the game runs again, the router hears of it, the
// completion runs and the next one loads.
TEST(AppOpenAds, ADismissedAdvertisementIsAnnouncedAndTheNextLoads) {
    ads_testing::AdsWorld world;
    world.Start();
    ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
    int closedMessages = 0;
    Orvane::GameUtils::AddHandler<Orvane::GameMessages::AppOpenAdMessage>(
        [&](const Orvane::GameMessages::AppOpenAdMessage& msg) {
            closedMessages += msg.AppOpenAdState == Orvane::AppOpenAdState::CLOSED;
        });
    int completions = 0;
    ASSERT_TRUE(world.AppOpen().ShowAppOpenAd([&completions] { ++completions; }));
    // No step has run since the first request, so the refusal and the stopped time scale both take
    // effect inside the accepted call, not when the advertisement appears later.
    EXPECT_FALSE(world.AppOpen().ShowAppOpenAd(nullptr)) << "one at a time";
    EXPECT_EQ(world.TimeScale(), 0.f);
    ASSERT_TRUE(world.CloseWhenClosable());
    ASSERT_TRUE(world.StepUntil([&] { return completions == 1; }));
    EXPECT_EQ(closedMessages, 1);
    EXPECT_EQ(world.TimeScale(), 1.f);
    EXPECT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
}

TEST(AppOpenAds, AFailureToPresentStillRunsTheCompletion) {
    ads_testing::AdsWorld world;
    world.Start(R"({"appOpen": {"showError": "show_failed", "showErrorCount": 1}})");
    ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
    int completions = 0;
    // The request is accepted although presenting it will fail. The failure reaches the caller
    // through the completion, not the return value, so a caller that waits for the completion goes
    // on either way.
    ASSERT_TRUE(world.AppOpen().ShowAppOpenAd([&completions] { ++completions; }));
    ASSERT_TRUE(world.StepUntil([&] { return completions == 1; }));
    EXPECT_EQ(world.TimeScale(), 1.f);
    EXPECT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
}

// Coming back to the game shows one, unless the game's own full-screen advertisement (or
// app-open advertisements being off) says otherwise.
TEST(AppOpenAds, ReturningToTheGameShowsOneUnlessTheGameHadAnAdvertisementUp) {
    {
        ads_testing::AdsWorld world;
        world.Start();
        ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
        world.World().SetAppPaused(true);
        world.StepSeconds(0.1);
        EXPECT_FALSE(AppOpenOnScreen(world)) << "not on the way out";
        world.World().SetAppPaused(false);
        EXPECT_TRUE(world.StepUntil([&] { return AppOpenOnScreen(world); }, 0.2));
    }
    {
        ads_testing::AdsWorld world;
        world.Start();
        ASSERT_TRUE(world.WaitForFill());
        ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
        ASSERT_TRUE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));
        world.StepSeconds(0.5);
        world.World().SetAppPaused(true);
        world.StepSeconds(0.1);
        world.World().SetAppPaused(false);
        world.StepSeconds(0.5);
        const sdk::ShowingAd* ad = world.Screen().Showing();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->format, sdk::AdFormat::Rewarded) << "no app-open advertisement over it";
        // Nor in the half second before an interstitial.
        ASSERT_TRUE(world.Screen().Close());
        ASSERT_TRUE(world.WaitUntilGone());
        world.StepSeconds(2);
        world.Ads().ShowInterstitial(nullptr, "", true);
        world.World().SetAppPaused(true);
        world.StepSeconds(0.1);
        world.World().SetAppPaused(false);
        // The wait ends at the first thing on the screen, whatever its format. An app-open
        // advertisement brought up by the resume would end it first and fail the format check.
        ASSERT_TRUE(world.StepUntil([&] { return world.Screen().Showing() != nullptr; }));
        EXPECT_EQ(world.Screen().Showing()->format, sdk::AdFormat::Interstitial);
    }
    {
        ads_testing::AdsWorld world;
        world.Start();
        ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
        // Switched off only after one has loaded, so the empty screen below is due to the switch
        // and not to a lack of an advertisement.
        world.World().GetService<Orvane::AdSwitches>().enableAppOpenAd = false;
        int completions = 0;
        EXPECT_TRUE(world.AppOpen().ShowAppOpenAd([&completions] { ++completions; }));
        EXPECT_EQ(completions, 1) << "switched off, the request completes at once";
        world.World().SetAppPaused(true);
        world.StepSeconds(0.1);
        world.World().SetAppPaused(false);
        world.StepSeconds(0.5);
        EXPECT_FALSE(AppOpenOnScreen(world));
    }
}

// An interstitial or a rewarded video never joins an app-open advertisement on the screen.
TEST(AppOpenAds, NothingElseShowsOverIt) {
    ads_testing::AdsWorld world;
    world.Start();
    ASSERT_TRUE(world.WaitForFill());
    ASSERT_TRUE(world.StepUntil([&] { return world.AppOpen().IsAppOpenAdAvailable(); }));
    ASSERT_TRUE(world.AppOpen().ShowAppOpenAd(nullptr));
    ASSERT_TRUE(world.StepUntil([&] { return AppOpenOnScreen(world); }));
    int closed = 0;
    world.Ads().ShowInterstitial([&closed] { ++closed; }, "", true);
    // No step runs before this check: an interstitial request that is turned away calls its close
    // callback at once, so a caller waiting on it is not left hanging. The rewarded request
    // instead returns false and shows a notice.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));
    EXPECT_TRUE(world.NoticeShown());
    world.StepSeconds(1);
    EXPECT_TRUE(AppOpenOnScreen(world));
    EXPECT_EQ(world.TimeScale(), 0.f);
}

// A stand-in for the loading screen: its progress reports and its skip.
class LoadingScreen : public engine::Behaviour, public Orvane::ILoadingScreen {
public:
    engine::Event<float>& LoadingProgress() override { return progress; }
    void SkipMinLoadingTime() override { skipped = true; }

    engine::Event<float> progress;
    bool skipped = false;
};

// During loading an advertisement that arrives late is shown at the first report half a
// second after the last try, once; its dismissal lets the loading screen go.
TEST(AppOpenAds, TheLoadingScreenShowsALateAdvertisementOnce) {
    ads_testing::AdsWorld world;
    world.Start(R"({"appOpen": {"latencySeconds": 7}})");
    engine::SceneObject& object = world.World().CreateObject("Loading");
    auto& screen = object.AddComponent<LoadingScreen>();
    object.AddComponent<Orvane::Ads::LoadOpenAdsAfterLoadFlashScreen>();
    world.StepSeconds(0.1);

    int shows = 0;
    double shownAt = 0;
    // Real time bounds the loop because the time scale is zero while an advertisement is up. Each
    // round raises one progress report and steps 0.2 seconds.
    while (world.World().GetTime().RealTime() < 20) {
        screen.progress.Raise(0.5f);
        // The shows == 0 condition records the first moment only, so this counter cannot pass one.
        // That the advertisement came up a single time is proved by the count of the log line at
        // the end.
        if (AppOpenOnScreen(world) && shows == 0) {
            ++shows;
            shownAt = world.World().GetTime().GameTime();
        }
        if (AppOpenOnScreen(world) && world.Screen().Showing()->Closable())
            world.Screen().Close();
        world.StepSeconds(0.2);
    }
    EXPECT_EQ(shows, 1);
    EXPECT_GE(shownAt, 7.0);
    // Arrival after 7 seconds, up to half a second until the next try and one 0.2 second gap
    // between reports give 7.7 as the latest moment.
    EXPECT_LE(shownAt, 7.7);
    EXPECT_TRUE(world.AppOpen().didShowAoALoadingTime);
    EXPECT_TRUE(screen.skipped);
    EXPECT_EQ(world.Log().Count(LogLevel::Info, "=== Show AOA ==="), 1);
}

}  // namespace
