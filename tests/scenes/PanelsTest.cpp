/*
 * Plays the battle scene's panels through simulated taps and the Escape key, and checks pause,
 * sound, vibration, the back key and the card collection. Level puts a board into the save, runs
 * the start-up hook, loads the scene and steps one frame; tests then act through Tap and Back and
 * read the results from the HUD, the stored settings and the services. Pop-ups share one back
 * stack, which decides what the key closes, and the settings panel also changes the world's time
 * scale and master volume. A closed pop-up stays active until its hide clip ends, so a check right
 * after closing must first step past that time.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/Audio.h"
#include "engine/Browser.h"
#include "engine/Button.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/Network.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Selectable.h"
#include "engine/StoredSettings.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/UiSystem.h"
#include "game/core/ApplicationStart.h"
#include "game/core/GameMessages.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameUtils.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/dialogs/BackObj.h"
#include "game/dialogs/BaseScene.h"
#include "game/dialogs/InternetNotAvailable.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UICardsInventory.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"
#include "scenes/BattleScene.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// Pop-ups close once their hide clip has played, in real seconds.
constexpr double kHideClip = 0.2;

// The battle scene on the frame after its start, started as the game starts, played through the
// game's own input.
struct Level : scenes_testing::Game {
    // The board has to be in the save before the scene loads, because the level takes its
    // champions from there. Without an argument it is the board of a new player.
    explicit Level(std::string board = std::string(PlayerSave::init_board)) {
        Kelm::SaveLoad::SaveFile().player_board = std::move(board);
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(world);
        world.LoadScene(scenes::kMainScene);
        headless.Step();
    }

    UIManager& Hud() { return *UIManager::Instance(); }
    UISettings& Settings() { return *Hud().GetSceneObject().GetComponent<UISettings>(); }
    engine::SceneObject& Root(const std::string& path) {
        engine::SceneObject* found = Hud().GetSceneObject().FindChild(path);
        // ASSERT cannot be used in a function that returns a value. The path is added to the
        // message so that the output names the object that was not found.
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // A tap at the centre of a widget, then the frames it takes.
    void Tap(const engine::Behaviour& widget) {
        // The rectangle is read at the time of the tap, so a widget that has moved is still hit. A
        // failed ASSERT here leaves this method, not the test that called it.
        const auto* rect = widget.GetSceneObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << widget.GetName();
        input.TapAndStep(rect->ScreenRect().Center());
    }
    // Any UI object has a RectTransform, which serves as the widget for the other Tap, so a path
    // need not lead to a button.
    void Tap(const std::string& path) { Tap(*Root(path).GetComponent<engine::RectTransform>()); }
    // The back key, pressed and released, then the hide clip's time.
    void Back() {
        input.PressKeyAndStep(engine::Key::Escape);
        headless.StepSeconds(kHideClip);
    }
    // Asks for the whole chain of parents: a panel under an inactive parent counts as hidden.
    bool Shown(const std::string& path) { return Root(path).IsActiveInHierarchy(); }
    float Volume() { return world.GetService<engine::Audio>().MasterVolume(); }
    // The quit prompt is not under the HUD's object, so Root cannot reach it and the search starts
    // from the scene's own root.
    engine::SceneObject& QuitPrompt() {
        return *world.ActiveScene().FindRoot("Scene")->FindChild("Quit Canvas/Quit Prompt");
    }

    // Set after the Game base is built and before the constructor's body runs, so the reference is
    // ready before the scene loads.
    engine::InputDriver& input = world.GetService<engine::InputDriver>();
};

TEST(SettingsPanel, OpensPausedSwitchesSoundOffAndTheBackKeyResumesSilent) {
    Level level;
    ASSERT_EQ(level.Volume(), 1.f) << "first run: sound on";
    EXPECT_TRUE(level.world.GetService<engine::Haptics>().IsEnabled());
    level.Tap(*level.Hud().settingsBtn);
    ASSERT_TRUE(level.Shown("Settings Panel"));
    EXPECT_TRUE(level.Settings().IsPause());
    EXPECT_EQ(level.world.GetTime().TimeScale(), 0.f);
    // The switch is still on, as checked below: the pause alone brings the volume to 0 and leaves
    // the player's choice untouched.
    EXPECT_EQ(level.Volume(), 0.f) << "paused: silence";
    const double gameTime = level.world.GetTime().GameTime();
    level.headless.Step(30);
    EXPECT_EQ(level.world.GetTime().GameTime(), gameTime) << "game time stands while paused";

    ASSERT_TRUE(level.Settings().soundToggle->IsOn());
    level.Tap("Settings Panel/Panel/Sound");
    EXPECT_FALSE(level.Settings().soundToggle->IsOn());
    // The default is 1, the opposite of what is expected, so a choice that was never stored fails
    // here.
    EXPECT_EQ(level.world.Settings().GetInt("Sound On", 1), 0);
    EXPECT_FALSE(level.world.Settings().HasKey("SOUND_ON")) << "the dialog's keys are its own";

    level.Back();
    EXPECT_FALSE(level.Shown("Settings Panel"));
    EXPECT_FALSE(level.Settings().IsPause());
    EXPECT_EQ(level.world.GetTime().TimeScale(), 1.f);
    // Resuming goes back to the stored choice and not to full volume.
    EXPECT_EQ(level.Volume(), 0.f) << "resumed with the sound switched off";
    level.headless.Step();
    EXPECT_GT(level.world.GetTime().GameTime(), gameTime);

    // Every sound that plays now goes out silent.
    level.Tap(*level.Hud().cardInvenBtn);
    const engine::RecordingAudioDevice* recorder =
        level.world.GetService<engine::Audio>().Recorder();
    ASSERT_NE(recorder, nullptr);
    ASSERT_FALSE(recorder->Played().empty()) << "the button played its click";
    // Switching the sound off does not stop clips from being played. The click still reaches the
    // device, with a volume of 0.
    EXPECT_EQ(recorder->Played().back().volume, 0.f);
}

TEST(SettingsPanel, StoredChoicesApplyWhenTheLevelStartsAndResumeBringsFullSound) {
    struct Case {
        int sound;
        int vibration;
    };
    // 7: an edited settings file; anything but 1 is off, for the switch and the sound alike.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{7, 1}}) {
        // The stored values 0, 1, 0 and 7 give the volumes 0, 1, 0 and 0.
        const float volume = c.sound == 1 ? 1.f : 0.f;
        // A new world for each case, with the settings stored before the scene loads. The start-up
        // hook is not called here, so the level itself has to apply them.
        scenes_testing::Game game;
        game.world.Settings().SetInt("Sound On", c.sound);
        game.world.Settings().SetInt("Vibration On", c.vibration);
        game.world.LoadScene(scenes::kMainScene);
        game.headless.Step();
        UIManager& hud = *UIManager::Instance();
        UISettings& settings = *hud.GetSceneObject().GetComponent<UISettings>();
        auto& audio = game.world.GetService<engine::Audio>();
        EXPECT_EQ(audio.MasterVolume(), volume);
        EXPECT_EQ(game.world.GetService<engine::Haptics>().IsEnabled(), c.vibration == 1);
        EXPECT_EQ(settings.soundToggle->IsOn(), c.sound == 1);
        EXPECT_EQ(settings.vibrationToggle->IsOn(), c.vibration == 1);
        // Called directly and not by taps, so no hide clip has to be waited for. Pausing a level
        // that is already silent must not make it loud on resuming.
        settings.PauseGame();
        EXPECT_EQ(audio.MasterVolume(), 0.f);
        settings.ResumeGame();
        EXPECT_EQ(audio.MasterVolume(), volume);
    }
}

TEST(SettingsPanel, VibrationOffSilencesButtonsAndTheBoard) {
    Level level;
    auto& haptics = level.world.GetService<engine::Haptics>();
    level.Tap(*level.Hud().settingsBtn);
    EXPECT_FALSE(haptics.Calls().empty()) << "buttons buzz while vibration is on";
    level.Tap("Settings Panel/Panel/Vibration");
    ASSERT_FALSE(haptics.IsEnabled());
    EXPECT_EQ(level.world.Settings().GetInt("Vibration On", 1), 0);
    // Drops what the taps up to here recorded, so a call found at the end came from after
    // vibration was switched off.
    haptics.Clear();
    level.Tap("Settings Panel/Panel/Resume");
    level.headless.StepSeconds(kHideClip);
    level.Tap(*level.Hud().cardInvenBtn);
    level.Back();
    // Buying a unit brings in the board as well as the button, so both sources of vibration are
    // tried.
    level.Tap(*level.Hud().buyUnitBtn[0]->btn);
    level.headless.Step(5);
    EXPECT_TRUE(haptics.Calls().empty());
}

TEST(BackKey, ClosesStackedPopUpsTopFirstThenAsksToQuit) {
    Level level;
    // As on level 10 with a first merge: the new world, then the merge panel over it.
    level.Hud().environmentPopup->SetActive(true);
    level.Hud().mergePanel->SetActive(true);
    // Activating a pop-up is enough to put it on the stack. The merge panel was activated last and
    // is therefore on top.
    ASSERT_EQ(Orvane::BaseScene::BackStack().size(), 2u);

    level.Back();
    EXPECT_FALSE(level.Hud().mergePanel->IsActiveSelf());
    EXPECT_TRUE(level.Hud().environmentPopup->IsActiveSelf());
    level.Back();
    EXPECT_FALSE(level.Hud().environmentPopup->IsActiveSelf());
    EXPECT_FALSE(level.QuitPrompt().IsActiveSelf());

    // The stack is empty now, and the same key opens the quit prompt instead of closing something.
    level.Back();
    ASSERT_TRUE(level.QuitPrompt().IsActiveSelf()) << "no pop-up open: quit?";
    level.Back();
    EXPECT_FALSE(level.QuitPrompt().IsActiveSelf()) << "the back key again plays on";
    EXPECT_FALSE(level.world.HasQuit());

    // The press before this one closed the prompt, so it has to be opened again before its button
    // can be tapped.
    level.Back();
    level.Tap(*level.QuitPrompt().FindChild("Panel/Quit")->GetComponent<engine::Button>());
    EXPECT_TRUE(level.world.HasQuit()) << "quits as closing the window does";
}

TEST(BackKey, ClosesEachHudPanelAndTheirButtonsDoToo) {
    Level level;
    // The close path is relative to the panel's own name, so the button of the first case is found
    // at Settings Panel/Panel/Resume.
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* close;
    };
    const Case cases[] = {
        {"Settings Panel", [&] { level.Tap(*level.Hud().settingsBtn); }, "Panel/Resume"},
        {"Cards Panel", [&] { level.Tap(*level.Hud().cardInvenBtn); }, "Panel/Close"},
        {"First Merge", [&] { level.Hud().PlayMergePanel(); }, "Panel/Close"},
        {"New Environment", [&] { level.Hud().environmentPopup->SetActive(true); }, "Panel/Close"},
        {"Rate Game", [&] { level.Hud().ratePopup->SetActive(true); }, "Panel/Later"},
    };
    for (const Case& c : cases) {
        // Each panel is opened twice, closed first by the key and then by its button, which also
        // shows that it can be opened again after either.
        for (bool byKey : {true, false}) {
            c.open();
            level.headless.Step();
            ASSERT_TRUE(level.Shown(c.name)) << c.name;
            if (byKey)
                level.Back();
            else {
                level.Tap(c.name + std::string("/") + c.close);
                level.headless.StepSeconds(kHideClip);
            }
            EXPECT_FALSE(level.Shown(c.name)) << c.name << (byKey ? " by the back key" : "");
            // A panel that was hidden but left on the stack would swallow the next press of the
            // back key.
            EXPECT_TRUE(Orvane::BaseScene::BackStack().empty()) << c.name;
        }
    }
    // The settings panel stopped the time twice in the loop, and both ways of closing it must have
    // started it again.
    EXPECT_EQ(level.world.GetTime().TimeScale(), 1.f);
}

TEST(BackKey, TapsAnywhereAndBackPressesInAnyOrderKeepThePauseAndTheStackTrue) {
    Level level;
    // A fixed seed repeats the same walk, so the step number in a failure message can be reached
    // again with the same standard library.
    std::mt19937 random(7);
    const glm::vec2 screen(level.world.GetService<engine::Screen>().Size());
    // Taken once, while the prompt is still closed. Points inside it are skipped during the whole
    // walk, whether or not the prompt is up.
    const auto quit = level.QuitPrompt()
                          .FindChild("Panel/Quit")
                          ->GetComponent<engine::RectTransform>()
                          ->ScreenRect();
    for (int step = 0; step < 600; ++step) {
        // Half the taps land on some widget that is shown, the others anywhere.
        glm::vec2 at{std::uniform_real_distribution<float>(0.f, screen.x)(random),
                     std::uniform_real_distribution<float>(0.f, screen.y)(random)};
        // Collected anew at each step, since the previous input may have opened or closed a panel.
        std::vector<const engine::RectTransform*> widgets;
        for (const engine::Selectable* widget : level.world.FindObjectsOfType<engine::Selectable>())
            if (const auto* rect = widget->GetSceneObject().GetComponent<engine::RectTransform>())
                widgets.push_back(rect);
        // With no widget to choose from, the random point stands. The test for an empty list also
        // guards the remainder below from a division by zero.
        if (random() % 2 == 0 && !widgets.empty())
            at = widgets[random() % widgets.size()]->ScreenRect().Center();
        // About one step in ten presses the back key, and the others tap.
        if (random() % 10 == 0)
            level.input.PressKey(engine::Key::Escape);
        else if (!quit.Contains(at))  // the one tap that ends the walk
            level.input.Tap(at);
        level.input.StepUntilDone();
        // From 0 to 11 frames, which at 60 frames a second is at most 0.18 s and shorter than the
        // hide clip. The next input can therefore arrive while a pop-up is still closing.
        level.headless.Step(static_cast<int>(random() % 12));
        const bool settingsOpen = level.Shown("Settings Panel");
        // While the hide clip plays the panel is still active but the pause is already over. The
        // isDoOffed flag marks that span, so being visible is not enough to expect a pause.
        ASSERT_EQ(level.Settings().IsPause(),
                  settingsOpen &&
                      !level.Settings().settingsPanel->GetComponent<Orvane::BackObj>()->isDoOffed)
            << "step " << step;
        for (const Orvane::BackObj* open : Orvane::BaseScene::BackStack())
            ASSERT_TRUE(open->GetSceneObject().IsActiveInHierarchy()) << open->GetName();
    }
}

TEST(CardCollection, ShowsEveryLevelLockedUntilMergedAndReopensOnTheLastTab) {
    // The two 001 groups at the front are the pair of level-1 champions in slots 0 and 1 that are
    // merged below.
    Level level("001001000000000000000000000000000000000000000");
    level.Tap(*level.Hud().cardInvenBtn);
    auto& inventory = *level.Root("Cards Panel/Panel").GetComponent<UICardsInventory>();
    const ChampionOrigin& fuzzle = *level.db->championOrigins[0];
    ASSERT_EQ(inventory.cards.size(), fuzzle.upgradeTree.size());
    // Gives the lock frame's state and the icon's tint for one card, read at the time of the call,
    // so it can be used again after the panel reopens.
    const auto lockedAt = [&](std::size_t i) {
        const UICardSlot& card = *inventory.cards[i];
        return std::pair{card.lockFrame->IsActiveSelf(), card.champIconImg->Color()};
    };
    EXPECT_EQ(inventory.cards[0]->champNameLabel->Text(), fuzzle.upgradeTree[0]->display_name);
    EXPECT_EQ(inventory.cards[0]->champIconImg->Sprite(), fuzzle.upgradeTree[0]->icon);
    EXPECT_EQ(lockedAt(0), std::pair(false, glm::vec4(1.f))) << "level 1 is never locked";
    // A locked card shows its icon in opaque black, as a silhouette under the lock frame.
    EXPECT_EQ(lockedAt(1), std::pair(true, glm::vec4(0.f, 0.f, 0.f, 1.f)));
    EXPECT_EQ(inventory.cards[1]->hpTxt->Text(),
              UIManager::AbbreviationIntString(fuzzle.upgradeTree[1]->hp));
    level.Back();

    // The player merges the two level-1 champions into the first level 2.
    auto& input = level.input;
    // The press, drag and release are lined up first, and StepUntilDone then plays them as one
    // gesture.
    input.PressAtWorld(scenes::SlotPosition(false, 0));
    input.DragToWorld(scenes::SlotPosition(false, 1), 8);
    input.ReleaseAtWorld(scenes::SlotPosition(false, 1));
    input.StepUntilDone();
    ASSERT_TRUE(level.Hud().mergePanel->IsActiveSelf()) << "the first merge of level 2";
    // The merge panel lies over the HUD and has to be closed before the cards button can be
    // tapped.
    level.Back();
    level.Tap(*level.Hud().cardInvenBtn);
    EXPECT_EQ(lockedAt(1).first, false) << "merged since: unlocked";
    // One merge to level 2 unlocks that level and no further one.
    EXPECT_EQ(lockedAt(2).first, true);

    level.Tap(*inventory.tabToggles[1]);
    const ChampionOrigin& tinbolt = *level.db->championOrigins[1];
    // The tabs share the same card slots: choosing one refills them from another champion line.
    EXPECT_EQ(inventory.cards[0]->champNameLabel->Text(), tinbolt.upgradeTree[0]->display_name);
    EXPECT_FALSE(inventory.tabToggles[0]->IsOn());
    EXPECT_EQ(inventory.tabTxt[0]->Color(), inventory.tabTxtColorDisable);
    EXPECT_EQ(inventory.tabTxt[1]->Color(), inventory.tabTxtColorEnable);
    level.Tap(*inventory.tabToggles[1]);
    EXPECT_TRUE(inventory.tabToggles[1]->IsOn()) << "the tab shown stays on";
    level.Back();
    level.Tap(*level.Hud().cardInvenBtn);
    // The tab's index outlives the closing of the panel, and the cards are filled for it on
    // reopening, not for the first tab.
    EXPECT_EQ(inventory.lastestTab, 1);
    EXPECT_EQ(inventory.cards[0]->champNameLabel->Text(), tinbolt.upgradeTree[0]->display_name);
}

}  // namespace
