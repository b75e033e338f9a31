/*
 * Runs the start-up sequence in a headless world against fake services and checks the order of its
 * steps, the services it starts and the real times at which the bar fills and "Main" appears.
 * Except in the last test, which has no services, a Startup loads the loading scene and hands the
 * configured sequence its fakes; the test may then change the fakes' flags before it steps the
 * first frame. Listeners and StepUntil note the moments in heldAt, fullAt and mainAt, and the
 * expectations compare these with each other or with fixed seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Slider.h"
#include "engine/World.h"
#include "game/core/SdkAutoInitializer.h"
#include "support/HeadlessWorld.h"
#include "support/StartUpSteps.h"

namespace {

using Orvane::SdkAutoInitializer;

// Moments are seen only at frame steps, so most time checks allow 1.5 frames, 0.025 s: one frame
// off passes, two frames (0.033 s) fail.
constexpr double kFrame = 1.0 / 60.0;

// Services that do what a test tells them and note what the sequence started and asked for.
struct FakeServices final : Orvane::IStartupServices {
    // Holds the names in call order. Tests compare the whole vector, so a missing, repeated or
    // reordered start fails alike.
    std::vector<std::string> started;
    bool analyticsReady = true;
    bool analyticsUnavailable = false;
    // Cleared by an accepted show, so an advertisement can be shown once for each time a test sets
    // this.
    bool appOpenAdReady = false;
    bool declineShow = false;
    std::function<void()> adClosed;  // the completion of the advertisement on screen
    int adsShown = 0;
    int banners = 0;

    void InitializeTrackingConsent() override { started.push_back("tracking consent"); }
    // Consent, attribution, app-open ads and ads report themselves initialized from the first ask,
    // which leaves analytics as the one start a test can keep waiting.
    bool TrackingConsentInitialized() override { return true; }
    void InitializeAttribution() override { started.push_back("attribution"); }
    bool AttributionInitialized() override { return true; }
    void InitializeAnalytics() override { started.push_back("analytics"); }
    bool IsFirebaseReady() override { return analyticsReady; }
    bool AnalyticsUnavailable() override { return analyticsUnavailable; }
    void InitializeAppOpenAds() override { started.push_back("app-open ads"); }
    bool AppOpenAdsInitialized() override { return true; }
    bool IsAppOpenAdAvailable() override { return appOpenAdReady; }
    bool ShowAppOpenAd(std::function<void()> closed) override {
        // A declined show drops the completion and counts nothing, so the sequence has only the
        // false result to go on.
        if (declineShow)
            return false;
        ++adsShown;
        appOpenAdReady = false;
        // Kept instead of called: the advertisement stays "on screen" until the test calls
        // adClosed itself. Before an accepted show it is empty and must not be called.
        adClosed = std::move(closed);
        return true;
    }
    void InitializeAds() override { started.push_back("ads"); }
    bool AdsInitialized() override { return true; }
    void ShowBanner() override { ++banners; }
    void ShowInternetNotice() override {}
    void HideInternetNotice() override {}
};

// A loading scene with the sequence, a loading bar and the fake services, and a "Main" to load
// behind it; the real times of the moments the tests look at.
struct Startup {
    testing_support::HeadlessWorld headless;
    // Bound to the member above, so headless has to stay declared first; members are initialized
    // in declaration order.
    engine::World& world = headless.World();
    // Both pointers only observe. The initializer owns the fake through its services pointer, and
    // the scene object owns the initializer.
    FakeServices* services = nullptr;
    SdkAutoInitializer* initializer = nullptr;
    engine::Ref<engine::Slider> bar;
    // In all three, -1 means "not yet"; the code tests the sign, so a moment at time 0 would still
    // count as reached.
    double heldAt = -1;  // the sequence found the load of "Main" held at 0.9
    double fullAt = -1;  // the bar reached 1
    double mainAt = -1;  // "Main" appeared

    // The "Loading" builder captures configure by reference, so it has to run while this
    // constructor does. The LoadScene call at the end sees to that, and tests can use services and
    // initializer straight afterwards.
    explicit Startup(const std::function<void(SdkAutoInitializer&)>& configure) {
        world.RegisterScene("Loading", [&](engine::Scene&) {
            engine::SceneObject& object = world.CreateObject("SdkAutoInitializer");
            initializer = &object.AddComponent<SdkAutoInitializer>();
            initializer->enableDebugLog = true;
            initializer->timeLoading = 2.f;
            auto fake = std::make_unique<FakeServices>();
            // Taken before the move below, which leaves fake empty.
            services = fake.get();
            initializer->services = std::move(fake);
            // Runs after the defaults, so a test's own value wins: timeLoading = 8.f replaces the
            // 2.f set above.
            configure(*initializer);
            // "Main" replaces the loading scene; without this mark the sequence would be destroyed
            // with it, and initializer and services would dangle.
            object.MarkSurviveSceneLoads();
            bar = world.CreateObject("Bar").AddComponent<engine::Slider>();
            bar->onValueChanged.AddListener([this](float value) {
                // The second condition keeps the first moment, whatever later changes report a
                // full bar again.
                if (value >= 1.f && fullAt < 0)
                    fullAt = world.GetTime().RealTime();
            });
        });
        world.RegisterScene("Main", [&](engine::Scene&) { world.CreateObject("Board"); });
        // Added before "Loading" is loaded, hence the check of the name: only the load of "Main"
        // may set mainAt.
        world.SceneLoaded.AddListener([this](engine::Scene& scene, engine::LoadMode) {
            if (scene.GetName() == "Main")
                mainAt = world.GetTime().RealTime();
        });
        world.LoadScene("Loading");
    }

    // Steps frames, noting the moments, until `done` holds or the seconds have passed.
    void StepUntil(const std::function<bool()>& done, double seconds = 30) {
        // Running out of time is no failure here; callers check the outcome themselves. Several
        // pass a condition that never holds just to let time go by: with 2.0 the world runs on for
        // two seconds.
        const double end = world.GetTime().RealTime() + seconds;
        // The condition is checked before the first step, so one that already holds costs no
        // frame.
        while (!done() && world.GetTime().RealTime() < end) {
            headless.Step();
            // Read after each step, so heldAt is the time of the frame that logged the line.
            // Frames stepped directly through headless are not watched.
            if (heldAt < 0 && Logged("=== Step Show AOA ==="))
                heldAt = world.GetTime().RealTime();
        }
    }
    bool MainShown() const { return mainAt >= 0; }
    bool Logged(const char* line) {
        return headless.LogLines().Contains(engine::LogLevel::Info, line);
    }
    std::vector<std::string> StepLines() {
        return testing_support::StartUpStepLines(headless.LogLines());
    }
};

const std::vector<std::string>& kEveryStep = testing_support::kEveryStartUpStep;

// No switch is turned on, yet each step still logs its line, and attribution starts because it
// does not depend on a switch. The expected 2.0 s is the timeLoading that Startup sets.
TEST(StartUp, WithEveryStepOffItLogsEveryStepStartsOnlyAttributionAndShowsMainAsTheBarFills) {
    Startup startup([](SdkAutoInitializer&) {});
    startup.StepUntil([&] { return startup.MainShown(); });

    EXPECT_EQ(startup.StepLines(), kEveryStep);
    EXPECT_EQ(startup.services->started, std::vector<std::string>{"attribution"});
    EXPECT_NEAR(startup.fullAt, 2.0, 1.5 * kFrame) << "the bar takes its whole time";
    // Exact equality is meant: both listeners read the clock in the same frame, so even one frame
    // between them fails.
    EXPECT_EQ(startup.mainAt, startup.fullAt) << "Main appears in the frame the bar fills";
    EXPECT_EQ(startup.services->banners, 1) << "the banner is asked for once, with Main";
    EXPECT_EQ(startup.world.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(startup.world.GetTime().SleepSetting(), engine::ScreenSleep::Never);

    startup.headless.Step();
    ASSERT_NE(startup.world.FindLoadedScene("Main"), nullptr);
    EXPECT_EQ(startup.world.FindLoadedScene("Loading"), nullptr) << "Main replaced it";
    EXPECT_EQ(SdkAutoInitializer::Instance(), startup.initializer)
        << "the sequence outlives the loading scene, for its flags";
}

TEST(StartUp, EachSwitchedOnStepStartsItsServiceInOrder) {
    Startup startup([](SdkAutoInitializer& sequence) {
        sequence.enableAppTrackingTransparency = true;
        sequence.enableFirebase = true;
        sequence.enableAppOpenAd = true;
        sequence.enableAds = true;
    });
    startup.StepUntil([&] { return startup.MainShown(); });
    EXPECT_EQ(startup.StepLines(), kEveryStep);
    // Attribution comes second although no switch above names it.
    EXPECT_EQ(startup.services->started,
              (std::vector<std::string>{"tracking consent", "attribution", "analytics",
                                        "app-open ads", "ads"}));
}

// Without an advertisement "Main" appears when the bar is full, and never sooner than a second
// after its load has been held at 0.9.
TEST(StartUp, WithoutAnAppOpenAdMainAppearsWhenTheBarFillsButAtLeastASecondAfterTheHeldLoad) {
    struct Case {
        float timeLoading;
        bool barDecides;
    };
    // With 3 s the bar is still filling when the second after the held load is over, so "Main"
    // comes with the full bar. With 0.2 s the bar is full first, and "Main" comes at heldAt + 1.0.
    for (const Case& c : {Case{3.f, true}, Case{0.2f, false}}) {
        SCOPED_TRACE(c.timeLoading);
        Startup startup([&](SdkAutoInitializer& sequence) {
            sequence.enableAppOpenAd = true;
            sequence.timeLoading = c.timeLoading;
        });
        startup.StepUntil([&] { return startup.MainShown(); });
        ASSERT_TRUE(startup.MainShown());
        // A lower bound for both cases; 1e-9 only absorbs the rounding of added frame times.
        EXPECT_GE(startup.mainAt, startup.heldAt + 1.0 - 1e-9);
        if (c.barDecides)
            EXPECT_EQ(startup.mainAt, startup.fullAt);
        else
            EXPECT_NEAR(startup.mainAt, startup.heldAt + 1.0, 1.5 * kFrame);
        // The step is switched on but the fake's advertisement is not ready, so this is the path
        // without a show.
        EXPECT_EQ(startup.services->adsShown, 0);
    }
}

TEST(StartUp, AnAppOpenAdReadyAtTheHeldLoadIsShownAtOnceAndMainAppearsWhenItCloses) {
    Startup startup([](SdkAutoInitializer& sequence) {
        sequence.enableAppOpenAd = true;
        sequence.timeLoading = 8.f;
    });
    // Set after the scene is loaded but before the first frame, so the sequence finds the
    // advertisement ready when it first asks.
    startup.services->appOpenAdReady = true;
    startup.StepUntil([&] { return startup.services->adsShown > 0; });
    ASSERT_EQ(startup.services->adsShown, 1);
    EXPECT_NEAR(startup.world.GetTime().RealTime(), startup.heldAt + 1.0, 1.5 * kFrame)
        << "shown a second after the held load, long before the bar is full";
    EXPECT_LT(startup.bar->Value(), 1.f);

    // A condition that never holds: two seconds simply pass, with the advertisement left open.
    startup.StepUntil([] { return false; }, 2.0);
    EXPECT_FALSE(startup.MainShown()) << "Main waits while the advertisement is on screen";
    EXPECT_EQ(startup.services->banners, 0);
    // Closing happens between frames. The bar and the banner change inside this call, before any
    // step, while "Main" still needs the next frame.
    startup.services->adClosed();
    EXPECT_EQ(startup.bar->Value(), 1.f) << "the bar jumps to full as the advertisement closes";
    EXPECT_EQ(startup.services->banners, 1);
    startup.headless.Step();
    EXPECT_TRUE(startup.MainShown()) << "at the end of the next frame";
}

TEST(StartUp, AnAppOpenAdThatComesOnlyWhileTheBarFillsIsShownOnceItIsFull) {
    Startup startup([](SdkAutoInitializer& sequence) { sequence.enableAppOpenAd = true; });
    startup.StepUntil([&] { return startup.heldAt >= 0; });
    // Goes past the point one second after the held load, where a ready advertisement would have
    // been shown, so this one is found only at the full bar.
    startup.StepUntil([] { return false; }, 1.1);
    startup.services->appOpenAdReady = true;
    // Stopping at "Main" as well makes a missed advertisement fail the assertion below at once
    // instead of after 30 s.
    startup.StepUntil([&] { return startup.services->adsShown > 0 || startup.MainShown(); });
    ASSERT_EQ(startup.services->adsShown, 1);
    // No frame has been stepped since the show, so the current time is the time of the show.
    EXPECT_EQ(startup.world.GetTime().RealTime(), startup.fullAt);
    startup.StepUntil([] { return false; }, 1.0);
    EXPECT_FALSE(startup.MainShown());
    startup.services->adClosed();
    startup.headless.Step();
    EXPECT_TRUE(startup.MainShown());
    EXPECT_EQ(startup.services->banners, 1);
}

TEST(StartUp, AShowTheControllerDeclinesGoesOnAsIfTheAdHadClosed) {
    Startup startup([](SdkAutoInitializer& sequence) {
        sequence.enableAppOpenAd = true;
        sequence.timeLoading = 8.f;
    });
    startup.services->appOpenAdReady = true;
    // The advertisement is ready but the show returns false. adClosed is never set, so only the
    // sequence itself can go on.
    startup.services->declineShow = true;
    startup.StepUntil([&] { return startup.MainShown(); });
    // The bar alone would take 8 s, so arriving a second after the held load shows that the
    // declined show ended the wait.
    EXPECT_NEAR(startup.mainAt, startup.heldAt + 1.0, 1.5 * kFrame);
    EXPECT_EQ(startup.fullAt, startup.mainAt) << "the bar jumped to full";
    EXPECT_EQ(startup.services->banners, 1);
}

// Analytics that never gets ready holds the start for three seconds of real time at most; one
// that knows it cannot be ready in this run lets it go on at once. Either way one warning.
TEST(StartUp, AnalyticsThatIsNotReadyHoldsTheStartAtMostThreeSecondsOfRealTime) {
    struct Case {
        bool unavailable;
        // Expected real seconds between the log line of the Firebase step and that of the AOA
        // step.
        double held;
        const char* warning;
    };
    for (const Case& c :
         {Case{false, 3.0,
               "Firebase is not ready after 3 s: going on without analytics, whose events are "
               "dropped"},
          Case{true, kFrame,
               "Firebase cannot be ready in this run: going on without analytics, whose events "
               "are dropped"}}) {
        SCOPED_TRACE(c.warning);
        Startup startup([](SdkAutoInitializer& sequence) {
            sequence.enableFirebase = true;
            sequence.timeLoading = 0.5f;
        });
        startup.services->analyticsReady = false;
        startup.services->analyticsUnavailable = c.unavailable;
        // The wait is measured from the frame that logs this step to the frame that logs the next
        // one.
        startup.StepUntil([&] { return startup.Logged("=== Step Firebase ==="); });
        const double asked = startup.world.GetTime().RealTime();
        startup.StepUntil([&] { return startup.Logged("=== Step AOA ==="); });
        EXPECT_NEAR(startup.world.GetTime().RealTime() - asked, c.held, 1.5 * kFrame);
        // Compares the complete list of warnings, so a second one, or one repeated on every frame
        // of the wait, fails.
        EXPECT_EQ(startup.headless.LogLines().Messages(engine::LogLevel::Warning),
                  std::vector<std::string>{c.warning});
        startup.StepUntil([&] { return startup.MainShown(); });
        EXPECT_TRUE(startup.MainShown());
    }
}

// The bar runs on real time; the second after the held load is game time.
TEST(StartUp, TheBarFillsWhileTheGameIsPausedAndMainWaitsForTheGameToGoOn) {
    Startup startup([](SdkAutoInitializer&) {});
    // From the first frame on game time stands still while real time goes on, which separates the
    // two clocks.
    startup.world.GetTime().SetTimeScale(0.f);
    startup.StepUntil([&] { return startup.fullAt >= 0; });
    EXPECT_NEAR(startup.fullAt, 2.0, 1.5 * kFrame);
    // Twice the one second the sequence still has to wait, yet none of it passes in game time.
    startup.StepUntil([] { return false; }, 2.0);
    EXPECT_FALSE(startup.MainShown());
    startup.world.GetTime().SetTimeScale(1.f);
    // The limit of 1.1 s leaves a tenth beyond the one second of game time due, so "Main" must
    // come promptly.
    startup.StepUntil([&] { return startup.MainShown(); }, 1.1);
    EXPECT_TRUE(startup.MainShown());
}

// What Instance() makes where no loading scene laid the sequence out (the advertising asking
// for its flags) has no services, and runs nothing.
TEST(StartUp, WithoutServicesTheSequenceOnlyAnswersItsFlags) {
    testing_support::HeadlessWorld headless;
    // Registered so that a load, if the sequence started one, would succeed and show up below.
    headless.World().RegisterScene("Main", [](engine::Scene&) {});
    auto& made = headless.World().CreateObject("x").AddComponent<SdkAutoInitializer>();
    EXPECT_FALSE(made.enableAds);
    EXPECT_FALSE(made.enableAppOpenAd);
    // Longer than the one-second and three-second waits measured above.
    headless.StepSeconds(5.0);
    EXPECT_EQ(headless.World().FindLoadedScene("Main"), nullptr) << "nothing was loaded";
    EXPECT_TRUE(headless.LogLines().Lines().empty());
}

}  // namespace
