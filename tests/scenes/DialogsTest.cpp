/*
 * Opens the settings, consent and notice dialogs in a running battle scene, taps their widgets and
 * checks what each choice leaves behind. A tap goes from the widget's screen rectangle through the
 * input driver, and its effect is read from the stored settings, the services for sound, haptics
 * and browser, the time scale and the active state of the dialog's objects. Dialogs need time to
 * open, so the tests step about half a second before they tap.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Browser.h"
#include "engine/Button.h"
#include "engine/Haptics.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Toggle.h"
#include "game/core/ApplicationStart.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "game/dialogs/AdsNotAvailable.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/InternetNotAvailable.h"
#include "game/dialogs/LoadingAdsCanvas.h"
#include "game/dialogs/SettingsDialog.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// The battle scene as the game starts it, with the dialogs reached as the game reaches them.
struct Stage : scenes_testing::Game {
    Stage() {
        // The start-up hook runs before the scene loads, and the single step afterwards gives the
        // new scene's objects a frame before a test touches them.
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(world);
        world.LoadScene(scenes::kMainScene);
        headless.Step();
    }
    // A tap at the centre of a widget, through the game's input.
    void Tap(const engine::Behaviour& widget) {
        const auto* rect = widget.GetSceneObject().GetComponent<engine::RectTransform>();
        // A failed ASSERT returns from this helper only, so the calling test records the failure
        // and carries on without the tap.
        ASSERT_NE(rect, nullptr) << widget.GetName();
        world.GetService<engine::InputDriver>().TapAndStep(rect->ScreenRect().Center());
    }
    std::string SettingsFile() {
        // Reads the file on disk rather than the settings in memory, so a key found here has
        // really been written out. A file that can't be opened gives an empty string.
        std::ifstream in(world.Settings().Path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST(SettingsDialog, ShowsTheStoredChoicesAndKeepsEachChangeAtOnce) {
    Stage stage;
    Orvane::DialogManager::Instance()->OpenSettingsGame();
    Orvane::SettingsDialog& dialog = *Orvane::SettingsDialog::Setup();
    stage.headless.Step();
    EXPECT_TRUE(dialog.soundToggleOnGraphic->IsActiveSelf()) << "first run: on";
    EXPECT_FALSE(dialog.soundToggleOffGraphic->IsActiveSelf());
    EXPECT_TRUE(dialog.vibrationToggleOnGraphic->IsActiveSelf());
    EXPECT_EQ(stage.world.GetService<engine::Audio>().MasterVolume(), 1.f);

    stage.headless.StepSeconds(0.6);  // it has grown in
    stage.Tap(*dialog.soundToggle);
    // The fallback of 1 differs from the expected 0, so a key that was never stored fails the
    // check.
    EXPECT_EQ(stage.world.Settings().GetInt("SOUND_ON", 1), 0);
    EXPECT_NE(stage.SettingsFile().find("\"SOUND_ON\""), std::string::npos) << "saved at once";
    EXPECT_TRUE(dialog.soundToggleOffGraphic->IsActiveSelf());
    EXPECT_EQ(stage.world.GetService<engine::Audio>().MasterVolume(), 0.f);
    EXPECT_EQ(stage.world.Settings().GetInt("Sound On", 1), 1) << "the panel's keys are its own";
    stage.Tap(*dialog.vibrationToggle);
    EXPECT_FALSE(stage.world.GetService<engine::Haptics>().IsEnabled());

    stage.world.GetService<engine::InputDriver>().PressKeyAndStep(engine::Key::Escape);
    stage.headless.StepSeconds(0.2);
    EXPECT_FALSE(dialog.GetSceneObject().IsActiveSelf()) << "the back key closes it";
    Orvane::DialogManager::Instance()->OpenSettingsGame();
    EXPECT_EQ(Orvane::SettingsDialog::Setup(), &dialog) << "made once per scene";
    stage.headless.StepSeconds(0.6);
    // Reopening must not hook the toggle up a second time: two handlers on one tap could switch
    // the sound on and straight off again.
    stage.Tap(*dialog.soundToggle);
    EXPECT_EQ(stage.world.Settings().GetInt("SOUND_ON", 0), 1) << "one tap turns it back on";
}

// Each answer in a run of its own: the dialog manager lives once per run.
class ConsentAnswer : public testing::TestWithParam<bool> {};

TEST_P(ConsentAnswer, IsStoredUnpausesHidesAndLetsTheCallerGoOn) {
    const bool yes = GetParam();
    {
        Stage stage;
        Orvane::ConsentDialog& dialog = *Orvane::DialogManager::Instance()->ConsentDialog();
        EXPECT_FALSE(dialog.GetSceneObject().IsActiveSelf()) << "made hidden";
        EXPECT_EQ(stage.world.GetTime().TimeScale(), 1.f);
        EXPECT_EQ(Orvane::ConsentDialog::AcceptConsent(), -1);
        // Counts runs of the close action. The total of 1 at the end also shows that neither the
        // policy button nor the back key ran it.
        int goOn = 0;
        dialog.actionCloseBase = [&goOn] { ++goOn; };
        Orvane::DialogManager::Instance()->OpenConsentFlow();
        EXPECT_EQ(stage.world.GetTime().TimeScale(), 0.f) << "the game waits for the answer";
        // The time scale is 0 here, yet the dialog must take taps after these 0.6 s, so its
        // opening can't depend on scaled game time.
        stage.headless.StepSeconds(0.6);

        ASSERT_EQ(Orvane::DialogManager::Instance()->policyLink, stage.db->policyLink);
        stage.Tap(*dialog.buttonPrivacyPolicy);
        // Compares the whole list, so the one tap must open exactly one page.
        EXPECT_EQ(stage.world.GetService<engine::Browser>().Opened(),
                  std::vector<std::string>{stage.db->policyLink});
        EXPECT_TRUE(dialog.GetSceneObject().IsActiveSelf()) << "the policy opens beside it";
        stage.world.GetService<engine::InputDriver>().PressKeyAndStep(engine::Key::Escape);
        stage.headless.StepSeconds(0.3);
        EXPECT_TRUE(dialog.GetSceneObject().IsActiveSelf()) << "the back key is no answer";

        stage.Tap(yes ? *dialog.buttonYes : *dialog.buttonNo);
        // The fallback of -1 is what AcceptConsent() reported before the answer, so a missing key
        // can't pass for a stored 1 (yes) or 0 (no).
        EXPECT_EQ(stage.world.Settings().GetInt("ACCEPT_CONSENT", -1), yes ? 1 : 0);
        EXPECT_EQ(stage.world.Settings().GetInt("CAN_SHOW_CONSENT", 0), 1);
        EXPECT_NE(stage.SettingsFile().find("\"ACCEPT_CONSENT\""), std::string::npos);
        EXPECT_EQ(stage.world.GetTime().TimeScale(), 1.f);
        EXPECT_FALSE(dialog.GetSceneObject().IsActiveSelf());
        EXPECT_EQ(goOn, 1);
    }
}

// The generator makes the test names end in /No and /Yes instead of GoogleTest's default /0 and
// /1.
INSTANTIATE_TEST_SUITE_P(ConsentDialog, ConsentAnswer, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& answer) {
                             return answer.param ? "Yes" : "No";
                         });

TEST(ConsentDialog, WithoutAPolicyAddressThePolicyButtonDoesNothing) {
    Stage stage;
    // Cleared before Setup(), so the dialog can't pick up the address while it is being made.
    Orvane::DialogManager::Instance()->policyLink.clear();
    Orvane::ConsentDialog& dialog = *Orvane::ConsentDialog::Setup();
    dialog.Show();
    stage.headless.StepSeconds(0.6);
    stage.Tap(*dialog.buttonPrivacyPolicy);
    EXPECT_TRUE(stage.world.GetService<engine::Browser>().Opened().empty());
}

TEST(Notices, AdsNotAvailableStaysItsTimeAfterTheLastShow) {
    Stage stage;
    Orvane::AdsNotAvailable& notice = *Orvane::AdsNotAvailable::Instance();
    notice.Show();
    ASSERT_TRUE(notice.obj && notice.obj->IsActiveSelf());
    stage.headless.StepSeconds(0.6);
    notice.Show();
    // This is 1.4 s after the first show and 0.8 s after the second. The notice is gone by 1.1 s
    // after the second, so a timer still counting from the first would have run out already.
    stage.headless.StepSeconds(0.8);
    EXPECT_TRUE(notice.obj->IsActiveSelf()) << "the second show restarted its time";
    stage.headless.StepSeconds(0.3);
    EXPECT_FALSE(notice.obj->IsActiveSelf());

    // The same reference is used again after the load without a new Instance() call, so the notice
    // must survive the change of scene.
    stage.world.LoadScene(scenes::kMainScene);
    stage.headless.Step();
    notice.Show();
    EXPECT_TRUE(notice.obj->IsActiveSelf()) << "the notice outlives scene loads";
}

TEST(Notices, TheOfflineNoticeAnnouncesEachChangeOnceAndTheLoadingOverlayFollowsItsCalls) {
    Stage stage;
    std::vector<bool> announced;
    Orvane::GameUtils::AddHandler<Orvane::GameMessages::InternetMessage>(
        [&](const Orvane::GameMessages::InternetMessage& m) {
            announced.push_back(m.isConnected);
        });
    Orvane::InternetNotAvailable& offline = *Orvane::InternetNotAvailable::Instance();
    // Only changes of state are announced: the opening hide and the repeated calls add nothing,
    // the first show adds false and the hide after it adds true.
    offline.HideLoading();
    offline.ShowLoading();
    offline.ShowLoading();
    offline.HideLoading();
    offline.HideLoading();
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));

    Orvane::LoadingAdsCanvas& loading = *Orvane::LoadingAdsCanvas::Instance();
    loading.HideLoading();
    // The overlay's object is made by ShowLoading(), so obj is still null here and hiding has to
    // cope with that.
    EXPECT_FALSE(loading.obj) << "nothing made to hide";
    loading.ShowLoading();
    EXPECT_TRUE(loading.obj->IsActiveSelf());
    loading.HideLoading();
    EXPECT_FALSE(loading.obj->IsActiveSelf());
}

}  // namespace
