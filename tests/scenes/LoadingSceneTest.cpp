/*
 * Starts the game on its loading scene in a headless world and checks when the level's board
 * appears relative to the loading bar, the consent question, an advertisement, remote
 * configuration and the network. Start writes files and stored settings first, then runs the
 * start-up hook and loads the scene, so the services find them in place. Tests then change
 * switches before the first frame, step frame by frame, and compare moments on the world's
 * real-time clock. The bar's listener and the search for GPMerge supply the two times that most
 * checks rest on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/InputDriver.h"
#include "engine/Network.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/UiSystem.h"
#include "game/analytics/AppTrackingTransparency.h"
#include "game/analytics/AppsFlyerManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/core/ApplicationStart.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "game/core/SdkAutoInitializer.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/InternetNotAvailable.h"
#include "game/gameplay/GPMerge.h"
#include "game/ui/UIManager.h"
#include "scenes/GameFixture.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneList.h"
#include "scenes/Services.h"
#include "sdk/ads/AdScreen.h"
#include "support/StartUpSteps.h"
#include "support/TempDir.h"

namespace {

using Orvane::SdkAutoInitializer;

constexpr double kFrame = 1.0 / 60.0;

// The game as it starts: on its loading scene, with the real services. A returning player has
// answered the consent question on an earlier start.
struct Start : scenes_testing::Game {
    // Stays at -1 until the bar reaches 1, so a negative value means that it has not filled yet.
    double fullAt = -1;  // real time at which the loading bar filled

    // `ads` is the house network's ads.json for the run, when given.
    explicit Start(bool returning = true, const std::string& ads = "") {
        // An output stream does not create missing folders and would fail silently, so the folder
        // comes first. The temporary stream closes at the end of its statement, which puts the
        // text on disk before the start-up hook runs.
        if (!ads.empty()) {
            std::filesystem::create_directories(world.PersistentDataPath());
            std::ofstream(world.PersistentDataPath() / "ads.json") << ads;
        }
        if (returning) {
            // 0 is the value a tap on the dialog's No button stores, as the first-start test
            // checks, so the returning player here has declined.
            world.Settings().SetInt(Orvane::ConsentDialog::ACCEPT_CONSENT, 0);
            world.Settings().SetInt(Orvane::ConsentDialog::CAN_SHOW_CONSENT, 1);
        }
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(world);
        world.LoadScene(scenes::kLoadingScene);
        // ASSERT macros return from the function and cannot be used in a constructor, so the bar
        // is checked with EXPECT and a null one is then passed over by hand.
        engine::Slider* bar = Sequence().progressBar.Get();
        EXPECT_NE(bar, nullptr) << "the loading scene has its bar";
        if (bar)
            bar->onValueChanged.AddListener([this](float value) {
                // The first arrival at 1 counts; later changes of the value leave the recorded
                // time alone. The listener holds this object's address, so a Start must stay where
                // it was built.
                if (value >= 1.f && fullAt < 0)
                    fullAt = world.GetTime().RealTime();
            });
    }

    SdkAutoInitializer& Sequence() { return *world.FindObjectOfType<SdkAutoInitializer>(); }
    // One frame, once analytics has got where its worker thread takes it (as autoplay waits):
    // on the fixed clock the frames would outrun the thread.
    void Step() {
        // The limit is in wall-clock time, since the world's clock stands still during the wait.
        // After ten seconds the frame is stepped regardless, so a stuck worker ends in a failed
        // check instead of a hang.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scenes::AnalyticsStarting() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        headless.Step();
    }
    void StepSeconds(double seconds) {
        // The clock is a sum of frame lengths and may end a rounding error short of the target.
        // The small slack stops that from costing one more frame: 1.0 s is 60 frames of 1/60 s,
        // not 61.
        const double end = world.GetTime().RealTime() + seconds - 1e-9;
        while (world.GetTime().RealTime() < end)
            Step();
    }
    // Steps until the level's board is there, closing an advertisement as soon as it lets the
    // player; the real time then.
    double StepToTheBoard() {
        auto& screen = world.GetService<sdk::AdScreen>();
        // Gives up at 30 s of the world's time and returns all the same, so a caller that needs
        // the board must look for it afterwards.
        while (!world.FindObjectOfType<GPMerge>() && world.GetTime().RealTime() < 30) {
            if (screen.Showing() && screen.Showing()->Closable())
                screen.Close();
            Step();
        }
        return world.GetTime().RealTime();
    }
    // Null while no advertisement is up. The tests ask again at each use instead of keeping the
    // pointer across frames.
    const sdk::ShowingAd* AdShown() { return world.GetService<sdk::AdScreen>().Showing(); }
    std::vector<std::string> StepLines() {
        return testing_support::StartUpStepLines(headless.LogLines());
    }
};

const std::vector<std::string>& kEveryStep = testing_support::kEveryStartUpStep;

TEST(LoadingScene, TheGameStartsOnItWithEveryServiceAndShowsTheBoardOnceTheBarIsFull) {
    Start start;
    EXPECT_FLOAT_EQ(start.Sequence().timeLoading, scenes::kTimeLoading);
    const double boardAt = start.StepToTheBoard();
    ASSERT_NE(start.world.FindObjectOfType<GPMerge>(), nullptr);
    // Comparing whole vectors also checks the order of the steps and that none is logged twice.
    EXPECT_EQ(start.StepLines(), kEveryStep);
    EXPECT_TRUE(Orvane::ATT::AppTrackingTransparency::Instance()->initialized);
    EXPECT_TRUE(Orvane::AppsFlyerManager::Instance()->initialized);
    EXPECT_TRUE(Orvane::FirebaseManager::Instance()->IsFirebaseReady());
    EXPECT_NEAR(start.fullAt, scenes::kTimeLoading, 1.5 * kFrame);
    // The board may come later than the full bar, because with the services on the bar is not the
    // one thing the level can wait for.
    EXPECT_GE(boardAt, start.fullAt);
    EXPECT_EQ(start.world.FindLoadedScene("Loading"), nullptr);
    EXPECT_EQ(SdkAutoInitializer::Instance(), &start.Sequence()) << "it outlives its scene";
}

TEST(LoadingScene, WithEveryStepSwitchedOffOnlyAttributionStartsAndTheBoardComesWithTheFullBar) {
    Start start;
    // The scene is already loaded here but no frame has run. The switches count because the
    // sequence reads them once frames are stepped.
    SdkAutoInitializer& sequence = start.Sequence();
    sequence.enableAppTrackingTransparency = false;
    sequence.enableAppOpenAd = false;
    sequence.enableAds = false;
    sequence.enableFirebase = false;
    const double boardAt = start.StepToTheBoard();
    // A step that is switched off still logs its line, so the list is the same as in a full start.
    EXPECT_EQ(start.StepLines(), kEveryStep);
    EXPECT_FALSE(Orvane::ATT::AppTrackingTransparency::Instance()->initialized);
    EXPECT_TRUE(Orvane::AppsFlyerManager::Instance()->initialized);
    EXPECT_FALSE(Orvane::FirebaseManager::Instance()->firebaseRemoteConfigManager)
        << "analytics was never started";
    EXPECT_NEAR(start.fullAt, scenes::kTimeLoading, 1.5 * kFrame);
    // Exact equality of the two doubles is meant: both are readings of one clock, and they match
    // if no frame passes between the bar filling and the board being found.
    EXPECT_EQ(boardAt, start.fullAt) << "the level is built at the end of the frame the bar fills";
    EXPECT_TRUE(start.headless.LogLines().Messages(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(start.headless.LogLines().Messages(engine::LogLevel::Error).empty());
}

TEST(LoadingScene, AFirstStartAsksTheConsentQuestionOverItAndTheLevelWaitsForTheAnswer) {
    Start start(/*returning=*/false);
    const auto asked = [] {
        return Orvane::ConsentDialog::instance &&
               Orvane::ConsentDialog::instance->IsActiveInHierarchy();
    };
    while (!asked() && start.world.GetTime().RealTime() < 10)
        start.Step();
    ASSERT_TRUE(asked());
    start.StepSeconds(5.0);
    EXPECT_GE(start.fullAt, 0) << "the bar fills in real time meanwhile";
    EXPECT_EQ(start.world.FindObjectOfType<GPMerge>(), nullptr) << "the level waits";
    // The answer is given by a tap at the button's place on the screen, so the dialog has to be
    // reachable by input and not merely active.
    const auto& no =
        Orvane::ConsentDialog::instance->GetComponent<Orvane::ConsentDialog>()->buttonNo;
    start.world.GetService<engine::InputDriver>().TapAndStep(
        no->GetSceneObject().GetComponent<engine::RectTransform>()->ScreenRect().Center());
    start.StepToTheBoard();
    EXPECT_NE(start.world.FindObjectOfType<GPMerge>(), nullptr);
    // The default of -1 tells a stored 0 from no stored answer at all.
    EXPECT_EQ(start.world.Settings().GetInt(Orvane::ConsentDialog::ACCEPT_CONSENT, -1), 0);
}

// The house network's app-open unit answers within a third of a second here, so an
// advertisement is ready when the load of Main has been held at 0.9.
TEST(LoadingScene, AnAppOpenAdReadyAtTheHeldLoadIsShownAtOnceAndTheLevelComesWhenItCloses) {
    // The two raw strings join into one JSON text. The start of 0.1 s and latency of 0.1 s add up
    // to 0.2 s, inside the third of a second named above.
    Start start(true,
                R"({"startSeconds": 0.1, "appOpen": {"latencySeconds": 0.1, "lengthSeconds": 4,)"
                R"( "closableAfterSeconds": 0.2}})");
    while (!start.AdShown() && start.world.GetTime().RealTime() < 10)
        start.Step();
    ASSERT_NE(start.AdShown(), nullptr);
    EXPECT_EQ(start.AdShown()->format, sdk::AdFormat::AppOpen);
    EXPECT_LT(start.world.GetTime().RealTime(), scenes::kTimeLoading) << "before the bar is full";
    EXPECT_LT(start.fullAt, 0);
    // The advertisement is 4 s long and closable after 0.2 s, so it is still showing, and AdShown
    // not null, when this loop ends.
    while (!start.AdShown()->Closable())
        start.Step();
    EXPECT_EQ(start.world.FindObjectOfType<GPMerge>(), nullptr) << "the level waits for the ad";
    start.world.GetService<sdk::AdScreen>().Close();
    // Read before another frame is stepped, so the bar and the board are both measured from the
    // moment of closing.
    const double closedAt = start.world.GetTime().RealTime();
    const double boardAt = start.StepToTheBoard();
    EXPECT_NEAR(start.fullAt, closedAt, 2.5 * kFrame) << "the bar jumps to full as it closes";
    EXPECT_NEAR(boardAt, closedAt, 2.5 * kFrame) << "and the level comes then";
}

// With a remote-configuration source, a start within 12 hours of the last fetch is refused as
// throttled and analytics stays not ready for the run: the start goes on without it at once.
// (No app-open advertisement fills here, so the bar alone says when the level comes.)
TEST(LoadingScene, AThrottledRemoteConfigurationLetsTheStartGoOnWithoutAnalyticsAtOnce) {
    Start start(true, R"({"appOpen": {"fillPercent": 0}})");
    // The folder exists because Start was given an ads.json and created it. These files and the
    // source are set after the scene has loaded but before the first frame.
    const std::filesystem::path data = start.world.PersistentDataPath();
    std::ofstream(data / "tuning.json") << R"({"ad_capping_time": 30})";
    // Wall-clock milliseconds since the epoch, less 3,600,000: one hour ago, well within the 12
    // hours.
    const auto anHourAgo = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count() -
                           3600 * 1000;
    std::ofstream(data / "remote-config.json") << "{\"lastFetchTimeMs\": " << anHourAgo << "}";
    Orvane::FirebaseManager& analytics = *start.world.FindObjectOfType<Orvane::FirebaseManager>();
    analytics.remoteConfigSource = "file://" + (data / "tuning.json").string();
    analytics.enableRemoteConfig = true;

    const double boardAt = start.StepToTheBoard();
    EXPECT_FALSE(analytics.IsFirebaseReady());
    EXPECT_EQ(start.headless.LogLines().Count(
                  engine::LogLevel::Warning,
                  "Firebase cannot be ready in this run: going on without analytics, whose events "
                  "are dropped"),
              1);
    // A start that waited for analytics would put the board long after the full bar, up to the 30
    // s at which StepToTheBoard gives up.
    EXPECT_NEAR(boardAt, start.fullAt, 2.5 * kFrame) << "the bar, not analytics, set the time";
}

TEST(LoadingScene, TheGameDataSetsHowLongTheBarTakes) {
    // The edit goes into a copy, leaving the source content as it is. Being declared before the
    // world, the folder object is also destroyed after it.
    testing_support::TempDir copy;
    std::filesystem::copy(FUZZBOLT_SOURCE_CONTENT_DIR, copy.Path(),
                          std::filesystem::copy_options::recursive);
    nlohmann::json game;
    std::ifstream(copy / "game.json") >> game;
    game["timeLoading"] = 1.25;
    // The reading stream was a temporary and is closed by now, so the same path can be opened
    // again and overwritten.
    std::ofstream(copy / "game.json") << game.dump();

    testing_support::HeadlessWorld headless;
    std::string error;
    ASSERT_NE(scenes::SetUpGame(headless.World(), copy.Path(), error), nullptr) << error;
    headless.World().LoadScene(scenes::kLoadingScene);
    // No frame is needed, as the value is in place once the scene is loaded.
    EXPECT_FLOAT_EQ(headless.World().FindObjectOfType<SdkAutoInitializer>()->timeLoading, 1.25f);
}

TEST(LoadingScene, OfflineInTheLevelTheNoticeComesWithinASecondAndGoesWithinASecondOfTheReturn) {
    Start start;
    bool online = true;
    // The probe reads the variable by reference, so setting it below is what cuts and restores the
    // connection.
    start.world.GetService<engine::Network>().SetProbe([&online] { return online; });
    start.StepToTheBoard();
    std::vector<bool> announced;
    // Added once the board is there, so messages sent during loading are not in the list.
    Orvane::GameUtils::AddHandler<Orvane::GameMessages::InternetMessage>(
        [&](const Orvane::GameMessages::InternetMessage& m) {
            announced.push_back(m.isConnected);
        });
    start.StepSeconds(2.0);
    EXPECT_TRUE(announced.empty()) << "online: nothing to say";

    online = false;
    // One second and three frames: a check made once a second has to fall within this span.
    start.StepSeconds(1.05);
    Orvane::InternetNotAvailable& notice = *Orvane::InternetNotAvailable::Instance();
    ASSERT_TRUE(notice.obj && notice.obj->IsActiveInHierarchy());
    start.StepSeconds(3.0);
    // Four seconds offline have passed by now, so a message repeated at each check would make the
    // list longer.
    EXPECT_EQ(announced, std::vector<bool>{false}) << "one message for the change";
    // The start button lies under the notice. The topmost thing hit at its centre must therefore
    // have no UIManager among its parents.
    const glm::vec2 centre = UIManager::Instance()
                                 ->startBtn->GetSceneObject()
                                 .GetComponent<engine::RectTransform>()
                                 ->ScreenRect()
                                 .Center();
    EXPECT_FALSE(start.world.GetService<engine::UiSystem>()
                     .RaycastTop(centre)
                     ->GetSceneObject()
                     .GetComponentInParent<UIManager>())
        << "the notice covers the HUD";

    online = true;
    start.StepSeconds(1.05);
    EXPECT_FALSE(notice.obj->IsActiveInHierarchy());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
}

}  // namespace
