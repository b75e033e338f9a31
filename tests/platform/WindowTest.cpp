/*
 * Runs the game on virtual X displays and checks the results in two ways. The PlayCommand tests
 * start the built program as a child process and judge its output, exit code, save file or
 * screenshot. The Screenshots tests run the game inside the test process through a fixture: they
 * load a scene, step a chosen number of frames and compare the picture with a reference image.
 * Settings, save data and static tool state are set before LoadScene, while the objects of a scene
 * are looked up after it and a few steps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "engine/Button.h"
#include "engine/InputDriver.h"
#include "engine/StoredSettings.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/gameplay/MergeDraw.h"
#include "game/tools/MapMakerTool.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "platform/ChildProcess.h"
#include "platform/PictureFile.h"
#include "platform/VirtualDisplay.h"
#include "platform/WindowedGame.h"
#include "scenes/SceneList.h"
#include "support/TempDir.h"

namespace {

using window_testing::ChildProcess;
using window_testing::VirtualDisplay;

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so in a helper it
// would leave only the helper and the test would run on. Only a missing program skips; a server
// that is installed but does not start fails the test instead.
#define SKIP_WITHOUT_XVFB()        \
    if (VirtualDisplay::Missing()) \
    GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)"

TEST(PlayCommand, DrawsTheFramesAsked_WritesTheLastOne_ReportsTimes_AndSavesOnQuit) {
    SKIP_WITHOUT_XVFB();
    VirtualDisplay display(540, 960);
    ASSERT_TRUE(display.Available());
    testing_support::TempDir data;
    const std::string shot = (data / "shot.png").string();
    const std::string out = ChildProcess::Output(
        {FUZZBOLT_BINARY, "--data-dir", data.Path().string(), "--log-level", "error", "play",
         "--mute", "--frames", "20", "--screenshot", shot, "--report-frames"});
    // regex_match needs the whole text to fit, so one extra line in the captured output fails the
    // test too.
    EXPECT_TRUE(std::regex_match(out, std::regex("frames: 20 p50_ms: [0-9.]+ p95_ms: [0-9.]+ "
                                                 "p99_ms: [0-9.]+ max_ms: [0-9.]+\n")))
        << out;
    std::string error;
    const auto picture = platform::PictureFile::ReadPng(shot, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    EXPECT_TRUE(window_testing::HasDrawnPixels(*picture, 0.f, 1.f));
    EXPECT_TRUE(std::filesystem::exists(data / "gamesave.gd")) << "the quit save ran";
}

// The bot plays in the window as it does headless: it wins the first level (about 18 s of a new
// player's time, with the result panel's delays) and the quit save keeps the next one.
TEST(PlayCommand, TheAutoplayBotPlaysInTheWindow) {
    SKIP_WITHOUT_XVFB();
    VirtualDisplay display(540, 960);
    ASSERT_TRUE(display.Available());
    testing_support::TempDir data;
    EXPECT_EQ(ChildProcess::Run({FUZZBOLT_BINARY, "--data-dir", data.Path().string(), "--log-level",
                                 "error", "play", "--mute", "--autoplay", "--frames", "2700"},
                                {}, std::chrono::seconds(120)),
              0)
        << "the bot's run ends cleanly";
    // The save is read back by a second run of the program on the same data folder, so this test
    // needs no knowledge of the file's format.
    const std::string save =
        ChildProcess::Output({FUZZBOLT_BINARY, "--data-dir", data.Path().string(), "--log-level",
                              "error", "save", "show", "--json"});
    // With exceptions off, text that is not JSON gives a discarded value. The is_object check then
    // rejects it and prints the text.
    const nlohmann::json stored = nlohmann::json::parse(save, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << save;
    // Levels count from 0, so 1 means that the first level was won.
    EXPECT_GE(stored["curGameLevel"].get<int>(), 1) << save;
    EXPECT_GT(stored["gold"].get<std::int64_t>(), 0) << save;
}

TEST(PlayCommand, SigtermQuitsCleanlyWithTheQuitSave) {
    SKIP_WITHOUT_XVFB();
    VirtualDisplay display(540, 960);
    ASSERT_TRUE(display.Available());
    testing_support::TempDir data;
    const auto playing = window_testing::StartPlaying(data.Path(), {"--no-ads"});
    ChildProcess& game = *playing;
    ASSERT_TRUE(game.Started());
    // Drops a save written before the signal, so the file found at the end can only have been
    // written after this line. Removing a file that is not there is no error.
    std::filesystem::remove(data / "gamesave.gd");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(std::filesystem::exists(data / "gamesave.gd"))
        << window_testing::ReadFile(data / "stderr.txt");
}

TEST(PlayCommand, ADevicePreviewKeepsThePhonesShapeAndDimsItsCutOuts) {
    SKIP_WITHOUT_XVFB();
    VirtualDisplay display(800, 1000);
    ASSERT_TRUE(display.Available());
    testing_support::TempDir data;
    const std::string shot = (data / "phone.png").string();
    ChildProcess::Output({FUZZBOLT_BINARY, "--data-dir", data.Path().string(), "--log-level",
                          "error", "play", "--mute", "--device", "iphonex", "--frames", "20",
                          "--screenshot", shot});
    std::string error;
    const auto picture = platform::PictureFile::ReadPng(shot, error);
    ASSERT_TRUE(picture) << error;
    // 1125 / 2436 is about 0.462. The margin of 0.01 leaves room for rounding the window to whole
    // pixels.
    EXPECT_NEAR(static_cast<float>(picture->width) / static_cast<float>(picture->height),
                1125.f / 2436.f, 0.01f);
    // The height is what limits this shape: at the full 1000 rows it would be only about 462 of
    // the 800 columns wide.
    EXPECT_GT(picture->height, 800) << "fitted to most of the display";
    // The notch strip at the top (102 of 2436 rows) is dimmed: darker than the sky below it.
    const auto brightness = [&](float row) {
        // Adds red, green and blue of a single pixel, the third from the left edge, in the row at
        // this share of the height.
        const int y = static_cast<int>(row * static_cast<float>(picture->height));
        const auto* p = &picture->rgba[static_cast<std::size_t>((y * picture->width + 2) * 4)];
        return p[0] + p[1] + p[2];
    };
    // The strip ends at 102 / 2436, about 0.042 of the height, so 0.02 lies inside it and 0.06
    // just below. The top must have less than three quarters of the lower brightness: sums of 300
    // and 450 pass, since 1200 < 1350.
    EXPECT_LT(brightness(0.02f) * 4, brightness(0.06f) * 3) << "the notch is dimmed";
}

// The screenshot scenes: 360x640 on the fixed clock, the same picture on every run.
class Screenshots : public testing::Test {
protected:
    // GoogleTest does not run the test body after a skip or a fatal failure in SetUp, so the tests
    // can use the game without checking for a window again.
    void SetUp() override {
        SKIP_WITHOUT_XVFB();
        std::string why;
        ASSERT_TRUE(game.Ready(why)) << why;
    }
    // GoogleTest makes a new fixture object for each test, so each one gets its own display,
    // window and world. The member is built before SetUp runs, which is why its constructor has to
    // cope with a missing Xvfb.
    window_testing::WindowedGame game{360, 640};
};

// The loading screen half-way: the title and the top champion of each line over the player's
// scenery, the bar half full. The player answered the consent question on an earlier start.
TEST_F(Screenshots, LoadingScreenMidWay) {
    game.World().Settings().SetInt(Orvane::ConsentDialog::ACCEPT_CONSENT, 1);
    game.World().Settings().SetInt(Orvane::ConsentDialog::CAN_SHOW_CONSENT, 1);
    game.World().LoadScene(scenes::kLoadingScene);
    // The bar moves on with the frames, so this count decides how full it is in the picture. A
    // different count needs a new reference image.
    game.Step(75);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "loading_screen"));
}

TEST_F(Screenshots, FreshBattleScene) {
    game.World().LoadScene(scenes::kMainScene);
    game.Step(40);
    const platform::Picture picture = game.Picture();
    // Covers the top 96 of the 640 rows. It still checks something while references are being
    // rewritten, when the comparison below compares nothing.
    EXPECT_TRUE(window_testing::HasDrawnPixels(picture, 0.f, 0.15f)) << "the HUD's top row";
    EXPECT_TRUE(window_testing::MatchesReference(picture, "fresh_battle"));
}

// The second level of a new player: the screen dimmed but for the free Tinbolt and the hand.
TEST_F(Screenshots, TutorialPurchase) {
    game.World().Settings().SetInt(GameTutorial::kFirstFight, 1);
    Kelm::SaveLoad::SaveFile().curGameLevel = 1;
    game.World().LoadScene(scenes::kMainScene);
    game.Step(40);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "tutorial_purchase"));
}

// A bonus level's draw board with a path of four champions drawn and the finger still down.
TEST_F(Screenshots, DrawBoardMidPath) {
    game.World().Settings().SetInt(GameTutorial::kPlayDrawModeFirstTime, 0);
    Kelm::SaveLoad::SaveFile().curGameLevel = 4;
    game.World().LoadScene(scenes::kBonusScene);
    game.Step(2);
    const MergeDraw& board = *game.World().FindObjectOfType<GPMergeDraw>()->drawBoard;
    auto& driver = game.World().GetService<engine::InputDriver>();
    // Queues a press on slot 5 and then drags over 6, 7 and 12. No release is queued, so the
    // finger is still down when the picture is taken.
    driver.PressAtWorld(board.slots[5]->GetTransform().Position());
    for (int slot : {6, 7, 12})
        driver.DragToWorld(board.slots[static_cast<std::size_t>(slot)]->GetTransform().Position(),
                           6);
    // The input is played out frame by frame, so the steps must cover what is still pending; ten
    // more frames follow it.
    game.Step(driver.PendingFrames() + 10);
    // Checked before the picture, so a drag that missed a slot is reported as a wrong path and not
    // as differing pixels.
    ASSERT_EQ(board.Path().size(), 4u);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "draw_board_mid_path"));
}

TEST_F(Screenshots, MidFight) {
    Kelm::SaveLoad::SaveFile().curGameLevel = 12;
    Kelm::SaveLoad::SaveFile().player_board = "001102003000101000103002000104001000000000000";
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    GPExecutor::Instance()->StartGame();
    // The fight is compared at exactly this frame, so a change to its timing alters the picture as
    // much as a change to its drawing.
    game.Step(150);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "mid_fight"));
}

// Fifteen a side, every tier of both lines on the field: rings, badges, bands and accessories.
TEST_F(Screenshots, FullFight) {
    Kelm::SaveLoad::SaveFile().curGameLevel = 21;
    // Both board strings in this test have 45 digits, three for each of the fifteen champions of a
    // side.
    Kelm::SaveLoad::SaveFile().player_board = "101105109113117001002003004005009013017006010";
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    // The player's side comes from the save, but the enemy board is an object of the scene and can
    // only be filled once the scene is loaded. It must be in place before StartGame.
    game.World().FindObjectOfType<GPMerge>()->enemyBoard->DeserializePositioning(
        "102106110114118003004007008011012015016019020");
    game.Step(2);
    GPExecutor::Instance()->StartGame();
    game.Step(100);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "full_fight"));
}

TEST_F(Screenshots, ResultPanel) {
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    GPExecutor::Instance()->StartGame();
    UIManager& hud = *UIManager::Instance();
    // Gives up after 3600 frames, so a fight that never ends fails the assertion below instead of
    // hanging the test.
    for (int frame = 0; frame < 60 * 60 && !hud.winResult->GetSceneObject().IsActiveSelf(); ++frame)
        game.Step();
    ASSERT_TRUE(hud.winResult->GetSceneObject().IsActiveSelf()) << "the first level is won";
    // Counted from the frame in which the panel appeared, so the picture shows the same stage of
    // the panel however long the fight took.
    game.Step(30);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "result_panel"));
}

// The board screen with the largest title, gold and prices the game can show.
TEST_F(Screenshots, HudWithTheLargestValues) {
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    UIManager& hud = *UIManager::Instance();
    // The values go straight into the widgets and leave the save alone. INT64_MAX is the largest
    // number the abbreviation can be given.
    hud.SetLevelTitle(99999);
    hud.goldTxt->SetText(UIManager::AbbreviationLongString(INT64_MAX));
    hud.buyUnitBtn[0]->SetPrice(INT64_MAX);
    hud.buyUnitBtn[0]->SetVisual(UIBuyUnit::BuyMode::ByGold);
    game.Step();
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "hud_largest_values"));
}

// The defeat panel with its wheel spinning, the arrow turned part of the way round.
TEST_F(Screenshots, DefeatPanelMidSpin) {
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    UIManager& hud = *UIManager::Instance();
    hud.DeactiveAllMainMenuElement();
    // Shows the defeat without a lost fight: the menu is hidden first, and the panel gets its
    // numbers before it is switched on. The 50 frames after that put the wheel in the middle of
    // its spin.
    hud.loseResult->UpdateResult(250, 1000, false, 0);
    hud.loseResult->GetSceneObject().SetActive(true);
    game.Step(50);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "defeat_panel_mid_spin"));
}

// The first-merge panel: two cards of the level merged and the card of the level it made, each
// with its champion's portrait.
TEST_F(Screenshots, FirstMergePanel) {
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    UIManager& hud = *UIManager::Instance();
    const auto& tinbolts = GameDatabase::Instance()->championOrigins[1]->upgradeTree;
    // Fills the cards by hand, with no merge on the board: two of entry 4 and the entry that
    // follows it, 5.
    hud.cardMerging[0]->Display(*tinbolts[4]);
    hud.cardMerging[1]->Display(*tinbolts[4]);
    hud.cardMerged->Display(*tinbolts[5]);
    hud.PlayMergePanel();
    game.Step();
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "first_merge_panel"));
}

TEST_F(Screenshots, CardCollection) {
    // Works before a scene is loaded because the fixture has already set up the game database.
    PlayerSave::SetHasMergedChamp(*GameDatabase::Instance()->championOrigins[0]->upgradeTree[1], 1);
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    // Raises the click event itself and sends no pointer input, so this test covers what the
    // button opens, not whether a press would hit it.
    UIManager::Instance()->cardInvenBtn->onClick.Raise();
    game.Step(30);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "card_collection"));
}

TEST_F(Screenshots, SettingsPanel) {
    game.World().Settings().SetInt("Vibration On", 0);
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    UIManager::Instance()->settingsBtn->onClick.Raise();
    game.Step(30);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "settings_panel"));
}

TEST_F(Screenshots, ConsentDialog) {
    game.World().LoadScene(scenes::kMainScene);
    game.Step(2);
    // Opened by hand, so the picture does not depend on when the game would ask by itself.
    Orvane::DialogManager::Instance()->OpenConsentFlow();
    game.Step(40);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "consent_dialog"));
}

}  // namespace

// The level editor on the first level: the pickers, the list's buttons and the log panel.
TEST_F(Screenshots, LevelEditor) {
    // These are static members and outlive a world, so both are reset before the scene loads.
    // Otherwise the editor could come up with levels or a choice left by earlier code in this
    // process.
    MapMakerTool::writtenLevels.reset();
    MapMakerTool::pickedLevel = 0;
    game.World().LoadScene(scenes::kMapMakerToolScene);
    game.Step(40);
    const platform::Picture picture = game.Picture();
    // The panel is looked for in the bottom rows, from 544 to 639 of 640.
    EXPECT_TRUE(window_testing::HasDrawnPixels(picture, 0.85f, 1.f)) << "the log panel";
    EXPECT_TRUE(window_testing::MatchesReference(picture, "level_editor"));
}
