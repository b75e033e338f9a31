/*
 * Exercises the advertising facade from the game's side: requests for interstitials, rewarded
 * videos and banners go in, and the tests watch the completions, the ad screen, the time scale,
 * the block on app-open advertisements and the log. A typical test starts an AdsWorld with a
 * script of failures or the defaults, waits for fill, makes a request and steps frames, because
 * the network answers only as time passes. The waits are fitted to the script's quick timings and
 * to the delays of the facade and its adapter, so changing either can upset them. The remote
 * capping time is static and outlives a world, so a test that changes it has to put it back.
 */
#include "game/ads/Advertisements.h"

#include <gtest/gtest.h>

#include <string>

#include "AdsWorld.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Timers.h"
#include "game/ads/CustomIronSource.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/StoredKeys.h"
#include "game/dialogs/ConsentDialog.h"
#include "sdk/ads/AdNetwork.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using Orvane::Ads::Advertisements;
using Orvane::Ads::BannerPosition;
using Orvane::Ads::BannerType;

// The facade is configured but not initialized here. Both completions run inside the request
// itself, with no frame stepped, and the reward is granted without a video.
TEST(Advertisements, WithAdvertisingSwitchedOffRewardsAndInterstitialsCompleteAtOnce) {
    ads_testing::AdsWorld world;
    world.Start("{}", false, /*adsOn=*/false);
    Advertisements& ads = world.Ads();

    int closed = 0;
    ads.ShowInterstitial([&closed] { ++closed; }, "", true);
    EXPECT_EQ(closed, 1);

    int rewarded = 0;
    bool earned = false;
    // The return value tells whether a video was started, not whether the reward was given: it is
    // false although the callback has already run with true.
    EXPECT_FALSE(ads.ShowRewardedVideo(
        [&](bool reward) {
            ++rewarded;
            earned = reward;
        },
        "BuyUnit"))
        << "no video is on screen";
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(earned);

    ads.ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    // Far longer than the 0.1 second a banner takes to load, so a request that had been passed on
    // would show by now.
    world.StepSeconds(3);
    EXPECT_EQ(world.Screen().Banner(), nullptr);
    EXPECT_EQ(world.Screen().Showing(), nullptr);
}

// An interstitial waits half a second behind the loading overlay, stops the game while it is
// on the screen, and after it closes the next one waits out the remote capping time.
TEST(Advertisements, AnInterstitialStopsTheGameAndTheNextWaitsOutTheCappingTime) {
    ads_testing::AdsWorld world;
    world.Start();
    ASSERT_TRUE(world.WaitForFill());
    // Changed only for this test; the last line sets it back to 0, or later tests would have their
    // interstitials held back.
    Orvane::FirebaseRemoteConfigManager::interstitialCappingTime = 30;

    int closed = 0;
    world.Ads().ShowInterstitial([&closed] { ++closed; }, "", true);
    EXPECT_TRUE(world.LoadingShown());
    EXPECT_TRUE(world.ResumeFromAds()) << "no app-open advertisement may come in the half second";
    EXPECT_EQ(world.Screen().Showing(), nullptr);
    // Brackets the half second: nothing may show at 0.45, and the advertisement must be up by
    // about 0.65.
    world.StepSeconds(0.45);
    EXPECT_EQ(world.Screen().Showing(), nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return world.Screen().Showing() != nullptr; }, 0.2));
    EXPECT_EQ(world.TimeScale(), 0.f);

    ASSERT_TRUE(world.CloseWhenClosable());
    // Time runs again soon after the close, well before the completion, so game code can already
    // be moving when its callback arrives.
    ASSERT_TRUE(world.StepUntil([&] { return world.TimeScale() == 1.f; }, 0.2));
    EXPECT_EQ(closed, 0) << "the completion runs a second after the close";
    // Covers the one-second delay of the completion with a little to spare.
    world.StepSeconds(1.1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(world.ResumeFromAds());
    EXPECT_FALSE(world.LoadingShown());
    EXPECT_TRUE(world.Log().Contains(LogLevel::Info, "IronSource Closed Interstitial"));

    // Within the capping time the next request shows nothing and completes at once.
    ASSERT_TRUE(world.WaitForFill());
    // Another interstitial is ready by now, so only the capping time can turn this request down.
    world.Ads().ShowInterstitial([&closed] { ++closed; }, "", true);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Info,
                                     "Interstitial not available or not ready Capping-Time"));
    // With the 1.1 seconds stepped earlier, at least 31 seconds have passed since the close, which
    // is more than the 30 set above.
    world.StepSeconds(30);
    world.Ads().ShowInterstitial(nullptr, "", true);
    EXPECT_TRUE(world.LoadingShown()) << "the capping time is over";
    Orvane::FirebaseRemoteConfigManager::interstitialCappingTime = 0;
}

TEST(Advertisements, TwoInterstitialRequestsInHalfASecondShowOneAndTheFirstCompletesAtOnce) {
    ads_testing::AdsWorld world;
    world.Start();
    ASSERT_TRUE(world.WaitForFill());
    std::string order;
    world.Ads().ShowInterstitial([&] { order += "first "; }, "", true);
    // Still inside the half second, so the first request is waiting behind the overlay and has not
    // shown anything.
    world.StepSeconds(0.3);
    world.Ads().ShowInterstitial([&] { order += "second "; }, "", true);
    // The request that is replaced completes inside the second call, so its caller is not left
    // waiting for an advertisement that will not come.
    EXPECT_EQ(order, "first ");
    int shows = 0;
    // Waits for the advertisement to come and go: the condition holds at the first empty frame
    // after at least one with something showing. The counter adds up frames, not advertisements;
    // the log count at the end is what proves a single show. Nothing closes it here, so it runs
    // out its own length.
    ASSERT_TRUE(world.StepUntil([&] {
        shows += world.Screen().Showing() != nullptr;
        return world.Screen().Showing() == nullptr && shows > 0;
    }));
    // The second completion comes a second after the advertisement has gone.
    world.StepSeconds(1.5);
    EXPECT_EQ(order, "first second ");
    EXPECT_EQ(world.Log().Count(LogLevel::Info, "IronSource show success Interstitial"), 1);
}

TEST(Advertisements, FailedInterstitialLoadsAreRetriedTenTimesThenOnlyOnRequest) {
    ads_testing::AdsWorld world;
    world.Start(R"({"interstitial": {"loadError": "no_fill"}})");
    // Leaves room for the first load and all ten retries, so that a missing eleventh points to the
    // limit and not to a lack of time.
    world.StepSeconds(60);
    for (int retry = 1; retry <= 10; ++retry)
        EXPECT_TRUE(
            world.Log().Contains(LogLevel::Info, "IronSource RETRY " + std::to_string(retry)));
    EXPECT_FALSE(world.Log().Contains(LogLevel::Info, "IronSource RETRY 11"));
    // The first load plus ten retries.
    EXPECT_EQ(world.Log().Count(LogLevel::Info, "IronSource Start Loading Interstitial"), 11);

    int closed = 0;
    world.Ads().ShowInterstitial([&closed] { ++closed; }, "", true);
    EXPECT_EQ(closed, 1) << "nothing to show: the completion runs at once";
    // A request that finds nothing ready still starts a new load, which makes twelve. This is the
    // way back once the retries are used up.
    EXPECT_EQ(world.Log().Count(LogLevel::Info, "IronSource Start Loading Interstitial"), 12);
}

TEST(Advertisements, AnInterstitialThatFailsToShowGivesTheGameBackAndCompletes) {
    ads_testing::AdsWorld world;
    // With a count of 1 only the first show fails; loading is left to work normally.
    world.Start(R"({"interstitial": {"showError": "show_failed", "showErrorCount": 1}})");
    ASSERT_TRUE(world.WaitForFill());
    int closed = 0;
    world.Ads().ShowInterstitial([&closed] { ++closed; }, "", true);
    // A failed show leads into the same retry as a failed load, so this line marks the point where
    // the failure has been dealt with. The checks below follow in that very frame, without waiting
    // any further.
    ASSERT_TRUE(world.StepUntil(
        [&] { return world.Log().Contains(LogLevel::Info, "IronSource RETRY 1"); }));
    EXPECT_EQ(world.TimeScale(), 1.f);
    EXPECT_FALSE(world.ResumeFromAds());
    EXPECT_FALSE(world.LoadingShown());
    EXPECT_EQ(closed, 1);
}

// However a rewarded video ends, the game runs again; only one watched to its end grants, once.
TEST(Advertisements, ARewardedVideoGrantsOnceAndOnlyWhenWatchedToTheEnd) {
    // The field rewards gives the expected number of callback calls, and a value above 0 also
    // means that the callback must have received true.
    struct Case {
        const char* name;
        const char* script;
        bool closeEarly;
        int rewards;
    };
    const Case cases[] = {
        {"watched to the end", "{}", false, 1},
        {"closed early", "{}", true, 0},
        {"failed to show", R"({"rewarded": {"showError": "show_failed"}})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads_testing::AdsWorld world;
        world.Start(c.script);
        ASSERT_TRUE(world.WaitForFill());
        int calls = 0;
        bool earned = false;
        EXPECT_TRUE(world.Ads().ShowRewardedVideo(
            [&](bool reward) {
                ++calls;
                earned = reward;
            },
            "BuyUnit"));
        // No frame has passed since the request, so the game stops with the request itself and not
        // when the video appears. The row that fails to show passes here too, as its failure comes
        // later.
        EXPECT_EQ(world.TimeScale(), 0.f);
        EXPECT_TRUE(world.ResumeFromAds());
        // The video lasts 6 seconds, so closing it after 1 leaves it well short of its end.
        if (c.closeEarly) {
            ASSERT_TRUE(world.StepUntil([&] { return world.Screen().Showing() != nullptr; }));
            world.StepSeconds(1);
            EXPECT_TRUE(world.Screen().Close());
        }
        // Long enough for a full 6-second video and for whatever follows its close.
        world.StepSeconds(10);
        // Without a reward the callback is not run with false; it is not run at all. Callers must
        // not count on it to learn that a video was closed early or failed.
        EXPECT_EQ(calls, c.rewards);
        EXPECT_EQ(earned, c.rewards > 0);
        EXPECT_EQ(world.TimeScale(), 1.f);
        EXPECT_FALSE(world.ResumeFromAds());
    }
}

TEST(Advertisements, WithoutFillTheNotAvailableNoticeShowsAndNothingCompletes) {
    ads_testing::AdsWorld world;
    world.Start(R"({"rewarded": {"fillPercent": 0}})");
    // Gives the load time to be answered. WaitForFill would not do, since it needs a rewarded
    // video and would step through its whole limit.
    world.StepSeconds(2);
    int calls = 0;
    EXPECT_FALSE(world.Ads().ShowRewardedVideo([&calls](bool) { ++calls; }, "ClaimMultiply"));
    EXPECT_TRUE(world.NoticeShown());
    // Again no call with false: only the return value tells the caller that nothing was started.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world.TimeScale(), 1.f);
    world.StepSeconds(1.1);
    EXPECT_FALSE(world.NoticeShown()) << "the notice goes after its second";
}

TEST(Advertisements, WithoutAnAdapterRewardsShowTheNoticeAndInterstitialsDoNothing) {
    ads_testing::AdsWorld world;
    world.Start();
    // Clears only the facade's reference. The network is already started, so the answers below
    // come from the facade's own handling of a missing adapter.
    world.Ads().selectedAdvertiser = nullptr;
    int calls = 0;
    EXPECT_FALSE(world.Ads().ShowRewardedVideo([&calls](bool) { ++calls; }, "BuyUnit"));
    EXPECT_TRUE(world.NoticeShown());
    world.Ads().ShowInterstitial([&calls] { ++calls; }, "", true);
    // One counter serves both requests: neither completion runs. With advertising switched off, by
    // contrast, both run at once.
    EXPECT_EQ(calls, 0);
    world.Ads().ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "No Banners Available"));
}

// "REMOVE_ADS" turns interstitials and banners off, never rewarded videos.
TEST(Advertisements, RemovedAdsLeaveOnlyRewardedVideos) {
    ads_testing::AdsWorld world;
    world.Start();
    // Start brings up a banner without being asked. Waiting for it matters, because its removal
    // further down would otherwise prove nothing.
    ASSERT_TRUE(world.StepUntil([&] { return world.Screen().Banner() != nullptr; }));
    ASSERT_TRUE(world.WaitForFill());
    EXPECT_TRUE(world.Ads().CanShowAds());

    world.Ads().RemoveAds(true);
    EXPECT_EQ(world.World().Settings().GetInt(StoredKeys::REMOVE_ADS), 1);
    world.StepSeconds(1);
    EXPECT_EQ(world.Screen().Banner(), nullptr);
    EXPECT_FALSE(world.Ads().CanShowAds());
    int closed = 0;
    world.Ads().ShowInterstitial([&closed] { ++closed; }, "", true);
    // The completion still runs inside the call, so game code that continues from it works the
    // same after the ads are removed.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(world.LoadingShown());
    world.Ads().ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    world.StepSeconds(3);
    EXPECT_EQ(world.Screen().Banner(), nullptr);
    EXPECT_TRUE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));

    world.Ads().RemoveAds(false);
    EXPECT_TRUE(world.Ads().CanShowAds());
}

TEST(Advertisements, AStartWithAdsRemovedAsksForNoBannerNorInterstitial) {
    // Any stored value other than 0 has to count as removed; 7 checks that the test is not for
    // exactly 1.
    for (const int stored : {0, 1, 7}) {
        SCOPED_TRACE(stored);
        ads_testing::AdsWorld world;
        // Stored before Start, so that the facade finds it when it is initialized.
        world.World().Settings().SetInt(StoredKeys::REMOVE_ADS, stored);
        world.Start();
        world.StepSeconds(3);
        EXPECT_EQ(world.Ads().CanShowAds(), stored == 0);
        EXPECT_EQ(world.Screen().Banner() != nullptr, stored == 0);
        // Not merely hidden: with ads removed no interstitial is even loaded, while the rewarded
        // video below is ready as usual.
        EXPECT_EQ(world.World().GetService<sdk::AdNetwork>().IsInterstitialReady(), stored == 0);
        EXPECT_TRUE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));
    }
}

// The banner is asked for again every second until one loads, unless it was taken down.
TEST(Advertisements, AFailedBannerIsRetriedUntilItIsUpButNotOnceItWasHidden) {
    {
        ads_testing::AdsWorld world;
        // Four loads fail and the fifth succeeds, hence the five load lines. With a second between
        // attempts the banner is up after a little over 4 seconds, inside the limit of 10.
        world.Start(R"({"banner": {"loadError": "no_fill", "loadErrorCount": 4}})");
        ASSERT_TRUE(world.StepUntil([&] { return world.Screen().Banner() != nullptr; }, 10));
        EXPECT_EQ(world.Log().Count(LogLevel::Info, "IronSource Start Loading Banner"), 5);
    }
    ads_testing::AdsWorld hidden;
    // Without a count each load fails, so only HideBanner can end the retries.
    hidden.Start(R"({"banner": {"loadError": "no_fill"}})");
    hidden.StepSeconds(2.5);
    hidden.Ads().HideBanner();
    // Taken after the hide. Retries that went on would add about five more lines in the next 5
    // seconds.
    const int asked = hidden.Log().Count(LogLevel::Info, "IronSource Start Loading Banner");
    hidden.StepSeconds(5);
    EXPECT_EQ(hidden.Log().Count(LogLevel::Info, "IronSource Start Loading Banner"), asked);
}

// An adapter that answers banner requests at the next frame: the first two fail. The facade
// retries a failure with the same banner, until the game hides banners.
class AnsweringAdapter : public Orvane::Ads::CustomIronSource {
public:
    // The answer is fixed when the request is made: false for the first and second, true from the
    // third on. It is posted instead of given directly, so the facade's retry starts from a later
    // callback and is not nested in this call. The lambda copies what it needs, as the arguments
    // are gone by the time it runs.
    void ShowBanner(BannerPosition position, BannerType type,
                    Orvane::Ads::BannerResult result) override {
        asked.push_back({position, type});
        const bool displayed = asked.size() >= 3;
        GetWorld().GetService<engine::Timers>().Post([=] { result(displayed, position, type); });
    }
    std::vector<std::pair<BannerPosition, BannerType>> asked;
};

TEST(Advertisements, TheFacadeRetriesABannerItsAdapterReportsFailed) {
    ads_testing::AdsWorld world;
    world.Start();
    auto& adapter = world.Ads().GetSceneObject().AddComponent<AnsweringAdapter>();
    // Replaces the adapter that Start selected, so the requests from here on reach the one that
    // records them.
    world.Ads().selectedAdvertiser = engine::Ref<Orvane::Ads::BaseAds>(adapter);
    world.Ads().ShowBanner(BannerPosition::TOP, BannerType::Adaptive);
    world.StepSeconds(0.2);
    // Two failures and one success, after which the asking stops. All three fit into 0.2 seconds,
    // so the facade does not wait a second between its retries.
    ASSERT_EQ(adapter.asked.size(), 3u);
    for (const auto& [position, type] : adapter.asked) {
        EXPECT_EQ(position, BannerPosition::TOP);
        EXPECT_EQ(type, BannerType::Adaptive);
    }
    EXPECT_TRUE(world.Ads().IsBannerOnScreen());

    world.Ads().HideBanner();
    // Emptying the list also restarts the adapter's count, so the next request is a first one
    // again and will fail.
    adapter.asked.clear();
    world.Ads().ShowBanner(BannerPosition::TOP, BannerType::Adaptive);
    // Hidden in the same frame as the request, before the posted failure arrives. That late
    // failure must not bring the banner back.
    world.Ads().HideBanner();
    world.StepSeconds(0.2);
    EXPECT_EQ(adapter.asked.size(), 1u) << "the failure came after the banners were hidden";
    EXPECT_TRUE(world.Log().Contains(LogLevel::Info, "Stop Loading Banners"));
}

// The network starts only once the consent question is answered, with that answer.
TEST(Advertisements, TheNetworkWaitsForTheConsentAnswer) {
    struct Case {
        int stored;        // -1: never asked
        int answer;        // what the player presses when asked
        const char* line;  // the network's consent line
    };
    // In the last two rows an answer is already stored, so no dialog is expected and the -1 only
    // feeds the trace number.
    const Case cases[] = {
        {-1, 1, "House ads: consent given"},
        {-1, 0, "House ads: consent refused"},
        {1, -1, "House ads: consent given"},
        {0, -1, "House ads: consent refused"},
    };
    for (const Case& c : cases) {
        // Gives each row its own number: -9, -10, 9 and -1 in order.
        SCOPED_TRACE(c.stored * 10 + c.answer);
        ads_testing::AdsWorld world;
        if (c.stored >= 0)
            world.World().Settings().SetInt(Orvane::ConsentDialog::ACCEPT_CONSENT, c.stored);
        world.Start("{}", /*consentFlow=*/true);
        if (c.stored < 0) {
            world.StepSeconds(3);
            auto* dialog =
                Orvane::ConsentDialog::instance
                    ? Orvane::ConsentDialog::instance->GetComponent<Orvane::ConsentDialog>()
                    : nullptr;
            ASSERT_NE(dialog, nullptr);
            // Loads a scene while the question is open. If the dialog went with the old scene, the
            // game would stay stopped with nothing left to press.
            world.headless.LoadScene("Next", [](engine::Scene&) {});
            world.StepSeconds(0.1);
            ASSERT_TRUE(Orvane::ConsentDialog::instance) << "the question outlives the scene";
            EXPECT_TRUE(dialog->GetSceneObject().IsActiveInHierarchy());
            EXPECT_EQ(world.TimeScale(), 0.f);
            EXPECT_TRUE(world.ResumeFromAds());
            EXPECT_FALSE(world.World().GetService<sdk::AdNetwork>().IsInitialized());
            EXPECT_FALSE(world.Ads().IsInterstitialAvailable());
            EXPECT_FALSE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));
            EXPECT_TRUE(world.NoticeShown());
            // The checks that follow run without a step in between, so the press has to store the
            // answer, restart time and lift the app-open block within the call.
            c.answer ? dialog->OnClickYes() : dialog->OnClickNo();
            EXPECT_EQ(Orvane::ConsentDialog::AcceptConsent(), c.answer);
            // Once answered, with yes or no, the question is not to be asked again.
            EXPECT_FALSE(Advertisements::CanShowConsent());
            EXPECT_EQ(world.TimeScale(), 1.f);
            EXPECT_FALSE(world.ResumeFromAds());
        }
        // Fill arrives after a refusal too: the answer changes the consent passed to the network,
        // not whether advertisements load.
        ASSERT_TRUE(world.WaitForFill());
        EXPECT_TRUE(world.Log().Contains(LogLevel::Info, c.line));
        EXPECT_TRUE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));
    }
}

TEST(Advertisements, CanShowConsentIsStoredAtOnce) {
    ads_testing::AdsWorld world;
    // Start is not called: the flag works on the stored settings alone and needs neither
    // controller.
    EXPECT_TRUE(Advertisements::CanShowConsent()) << "a fresh install";
    Advertisements::CanShowConsent(false);
    EXPECT_FALSE(Advertisements::CanShowConsent());
    // A second reader on the same path sees only what is on disk, which shows that the setter has
    // saved and not just changed the value in memory.
    engine::StoredSettings reread(world.World().Settings().Path());
    reread.Load();
    // The stored number runs opposite to the key's name: 1 means that the question may no longer
    // be shown.
    EXPECT_EQ(reread.GetInt(Orvane::ConsentDialog::CAN_SHOW_CONSENT), 1);
}

}  // namespace

namespace {

// However a full-screen advertisement ends, the game's time runs again and the app-open
// advertisements may come back: the adapter gone during the show or during the half second
// before it, a scene loaded or the game paused and resumed in that half second.
TEST(Advertisements, EveryEndingOfAFullScreenAdvertisementGivesTheGameBack) {
    // The first two endings remove the adapter with the advertisement up or still waiting; the
    // other two disturb the wait and then let the advertisement run its normal course.
    enum class Ending { AdapterGoneMidShow, AdapterGoneBeforeShow, SceneLoad, PauseAndResume };
    for (const Ending ending : {Ending::AdapterGoneMidShow, Ending::AdapterGoneBeforeShow,
                                Ending::SceneLoad, Ending::PauseAndResume}) {
        SCOPED_TRACE(static_cast<int>(ending));
        ads_testing::AdsWorld world;
        world.Start();
        ASSERT_TRUE(world.WaitForFill());
        world.Ads().ShowInterstitial(nullptr, "", true);
        // Stops inside the half second, with the overlay up and the show still pending.
        world.StepSeconds(0.2);
        auto* adapter = world.Ads().GetSceneObject().GetComponent<Orvane::Ads::CustomIronSource>();
        switch (ending) {
            case Ending::AdapterGoneMidShow:
                // Now 0.7 seconds after the request, so the advertisement is up and has stopped
                // the game.
                world.StepSeconds(0.5);
                ASSERT_EQ(world.TimeScale(), 0.f);
                adapter->Destroy();
                break;
            case Ending::AdapterGoneBeforeShow:
                adapter->Destroy();
                break;
            case Ending::SceneLoad:
                world.headless.LoadScene("Next", [](engine::Scene&) {});
                // The pending show survives the scene load, so this first waits for the
                // advertisement to appear and then closes it.
                ASSERT_TRUE(world.CloseWhenClosable());
                break;
            case Ending::PauseAndResume:
                world.World().SetAppPaused(true);
                // The remaining 0.3 seconds of the wait pass during the pause, so the
                // advertisement does come up, but its own clock must stand still.
                world.StepSeconds(1);
                ASSERT_NE(world.Screen().Showing(), nullptr);
                EXPECT_EQ(world.Screen().Showing()->elapsedSeconds, 0)
                    << "the pause reaches the network";
                // The advertisement has to run for 3 seconds before it can be closed, which it
                // does only after the resume.
                world.World().SetAppPaused(false);
                ASSERT_TRUE(world.CloseWhenClosable());
                break;
        }
        // Longer than a whole 6-second interstitial, so even one whose adapter has gone is over by
        // the time of the checks.
        world.StepSeconds(8);
        EXPECT_EQ(world.TimeScale(), 1.f);
        EXPECT_FALSE(world.ResumeFromAds());
        EXPECT_FALSE(world.LoadingShown());
    }
}

}  // namespace

namespace {

// Both mediation kinds attach the one adapter with the network's entry; the others attach none.
TEST(Advertisements, TheAdapterFollowsTheKindOfAdvertiser) {
    using Orvane::Ads::SupportedAdvertisers;
    struct Case {
        SupportedAdvertisers kind;
        bool adapter;
        bool warned;
    };
    // Admob gets neither an adapter nor a warning: it is a known kind that the facade attaches
    // nothing for. Only None is reported as unknown.
    for (const Case c : {Case{SupportedAdvertisers::IronSource, true, false},
                         Case{SupportedAdvertisers::AppLovin, true, false},
                         Case{SupportedAdvertisers::Admob, false, false},
                         Case{SupportedAdvertisers::None, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ads_testing::AdsWorld world;
        // The kind is set before Initialize, which is when the adapter is chosen.
        world.Start("{}", false, true, [&](Advertisements& ads) { ads.typeAdvertiser = c.kind; });
        // True for the kinds without an adapter as well, so this flag does not tell whether
        // advertisements can be shown.
        EXPECT_TRUE(world.Ads().initialized);
        EXPECT_EQ(world.Ads().SelectedAdvertiser() != nullptr, c.adapter);
        EXPECT_EQ(
            world.Log().Contains(LogLevel::Warning,
                                 "Orvane - Failed to Set up Mobile Ads - UnKnow type Advertiser"),
            c.warned);
        // Where no adapter is attached nothing starts the network, and this steps through the full
        // 60 seconds before it gives false.
        EXPECT_EQ(world.WaitForFill(), c.adapter);
    }
}

// Test mode starts the network with its test key, which the network marks its ads for.
TEST(Advertisements, TestModeUsesTheTestKey) {
    ads_testing::AdsWorld world;
    world.Start("{}", false, true, [](Advertisements& ads) {
        ads.isTestAds = true;
        ads.enableDebugger = true;
    });
    ASSERT_TRUE(world.WaitForFill());
    EXPECT_TRUE(world.Log().Contains(LogLevel::Info, "IronSource plugin Version: 1.0.0"));
    ASSERT_TRUE(world.Ads().ShowRewardedVideo(nullptr, "BuyUnit"));
    // A true result from ShowRewardedVideo comes before the video is on the screen, so Showing may
    // still be null until this wait is over.
    ASSERT_TRUE(world.StepUntil([&] { return world.Screen().Showing() != nullptr; }));
    EXPECT_TRUE(world.Screen().Showing()->testMode);
}

}  // namespace
