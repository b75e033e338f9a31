#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/gameplay/MergeDraw.h"
#include "game/ui/FocusButtonTutorial.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"
#include "platform/ChildProcess.h"
#include "platform/GameWindow.h"
#include "platform/VirtualDisplay.h"
#include "platform/WindowedGame.h"
#include "platform/XServer.h"
#include "scenes/BattleScene.h"
#include "scenes/GameSetup.h"
#include "scenes/HouseAds.h"
#include "scenes/SceneList.h"
#include "support/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

using window_testing::ChildProcess;
using window_testing::VirtualDisplay;

constexpr glm::ivec2 kWindow{540, 960};
// The tutorial, the bonus level and the settings are played in the game without
// advertisements: the consent question and the interstitials would stand in their way, and
// the advertising has its own end-to-end test.
const std::vector<std::string> kQuietGame{"--no-ads"};
// The 0-based level after whose win the first bonus level is offered.
constexpr int kBonusAfter = 4;

// Where a player presses, in window pixels (top-left origin), worked out from the same scene
// the game builds: the HUD's buttons and the board's slots as the camera shows them.
struct Layout {
    glm::ivec2 tutorialBuy{0};  // the tutorial's free buy buttons (both stand there)
    glm::ivec2 start{0};
    glm::ivec2 get{0};
    glm::ivec2 closeMerge{0};      // the first-merge panel's close button
    glm::ivec2 bought{0};          // slot 13, where the second tutorial purchase lands
    glm::ivec2 twin{0};            // slot 12, the Fuzzle beside it
    glm::ivec2 play{0};            // the bonus offer's free PLAY
    glm::ivec2 freeBuy{0};         // the Fuzzle buy button, "FREE" while gold runs short
    glm::ivec2 adClose{0};         // the close button of a full-screen house ad
    std::vector<glm::ivec2> path;  // the first bonus board's longest path
};

glm::ivec2 ToWindow(glm::vec2 screen) {
    return {static_cast<int>(screen.x), kWindow.y - static_cast<int>(screen.y)};
}

glm::vec2 CentreOf(const engine::Behaviour& widget) {
    return widget.GetSceneObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
}

const engine::Button* GetButtonOf(const UIResult& panel) {
    const auto buttons = panel.GetSceneObject().GetComponentsInChildren<engine::Button>(true);
    for (const engine::Button* button : buttons)
        if (button->GetName().find("Get") != std::string::npos)
            return button;
    return buttons.empty() ? nullptr : buttons.front();
}

// Reads the places to press off the battle and bonus scenes built headless. Empty, with the reason,
// while the scene lacks one of them.
std::optional<Layout> ProbeLayout(std::string& whyNot) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    std::string error;
    if (!scenes::SetUpGame(world, FUZZBOLT_SOURCE_CONTENT_DIR, error)) {
        whyNot = error;
        return std::nullopt;
    }
    world.GetService<engine::Screen>().SetSize(kWindow.x, kWindow.y);
    world.LoadScene(scenes::kMainScene);
    world.Step(3);
    UIManager& hud = *UIManager::Instance();
    const GameTutorial* tutorial = world.FindObjectOfType<GameTutorial>();
    const engine::Button* get = GetButtonOf(*hud.winResult);
    const engine::SceneObject* close = hud.mergePanel->FindChild("Panel/Close");
    if (!tutorial || !tutorial->buyTinboltBtn || !get || !close) {
        whyNot = "the battle scene lacks the tutorial, a get button or the merge panel's close";
        return std::nullopt;
    }
    Layout layout;
    layout.tutorialBuy = ToWindow(CentreOf(*tutorial->buyTinboltBtn));
    layout.start = ToWindow(CentreOf(*hud.startBtn));
    layout.get = ToWindow(CentreOf(*get));
    layout.closeMerge = ToWindow(CentreOf(*close->GetComponent<engine::Button>()));
    const engine::Camera& camera = *engine::Camera::Main(world);
    const auto slotOnScreen = [&](int slot) {
        return ToWindow(glm::vec2(camera.WorldToScreenPoint(scenes::SlotPosition(false, slot))));
    };
    layout.bought = slotOnScreen(GameTutorial::kSecondBuySlot);
    layout.twin = slotOnScreen(12);
    layout.play = ToWindow(CentreOf(*hud.bonusLevelPlayTutBtn->GetComponent<engine::Button>()));
    layout.freeBuy = ToWindow(CentreOf(*hud.buyUnitBtn[0]->btn));
    for (const engine::Button* button :
         scenes::AddHouseAds(world).GetComponentsInChildren<engine::Button>(true))
        if (button->GetName() == "Close")
            layout.adClose = ToWindow(CentreOf(*button));

    Kelm::SaveLoad::SaveFile().curGameLevel = kBonusAfter;
    world.LoadScene(scenes::kBonusScene);
    world.Step(3);
    const MergeDraw* board = world.FindObjectOfType<GPMergeDraw>()->drawBoard.Get();
    if (!board) {
        whyNot = "the bonus scene has no draw board";
        return std::nullopt;
    }
    const engine::Camera& bonusCamera = *engine::Camera::Main(world);
    for (int slot : board->LongestPath())
        layout.path.push_back(ToWindow(glm::vec2(bonusCamera.WorldToScreenPoint(
            board->slots[static_cast<std::size_t>(slot)]->GetTransform().Position()))));
    return layout;
}

void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    EXPECT_EQ(ChildProcess::Run(args), 0) << args[1];
}

std::string At(int value) {
    return std::to_string(value);
}

// A returning player without gold on a 0-based level with a board, the tutorial behind, and
// further settings entries.
void WritePlayer(const std::filesystem::path& data, int level, const std::string& board,
                 const std::string& settingsEntries) {
    std::ofstream save(data / "gamesave.gd", std::ios::binary);
    save << Kelm::GameSaveFileExtend::EncodeStream(
        R"({"curGameLevel":)" + std::to_string(level) +
        R"(,"gold":0,"boughtFuzzle":1,"boughtTinbolt":1,"player_board":")" + board + R"("})");
    std::ofstream settings(data / "settings.json");
    settings << R"({"old_player":{"int":1},"tut_first_fight":{"int":1},)"
                R"("tut_first_buy_unit":{"int":1},"tut_second_buy_unit":{"int":1},)"
                R"("tut_first_merge":{"int":1},)"
             << settingsEntries << "}";
}

// Closes the game's window as a player does, checks that the game quit cleanly, and returns the
// save it left as `save show --json` prints it.
std::string CloseAndReadSave(const VirtualDisplay& screen, const std::string& windowId,
                             ChildProcess& game, const std::filesystem::path& data) {
    EXPECT_TRUE(window_testing::XServer::CloseWindow(screen.Name(), std::stoul(windowId)));
    EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 0)
        << window_testing::ReadFile(data / "stderr.txt");
    return ChildProcess::Output({FUZZBOLT_BINARY, "--data-dir", data.string(), "--log-level",
                                 "error", "save", "show", "--json"});
}

// A left click at a point of the window, then a pause for what it sets off.
void ClickAndWait(glm::ivec2 at, double pauseSeconds) {
    Xdotool({"mousemove", At(at.x), At(at.y), "click", "1"});
    std::this_thread::sleep_for(std::chrono::duration<double>(pauseSeconds));
}

// A new player follows the tutorial: the first fight with only the start button, the free
// Tinbolt, the free Fuzzle beside the other one and the first merge, then closes the window.
TEST(EndToEnd, ANewPlayerFollowsTheTutorialToTheFirstMergeAndTheSaveKeepsIt) {
    if (VirtualDisplay::Missing())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    std::string whyNot;
    const std::optional<Layout> layout = ProbeLayout(whyNot);
    ASSERT_TRUE(layout) << whyNot;

    VirtualDisplay screen(kWindow.x, kWindow.y);
    ASSERT_TRUE(screen.Available());
    testing_support::TempDir data;
    const auto playing = window_testing::StartPlaying(data.Path(), kQuietGame);
    ChildProcess& game = *playing;
    ASSERT_TRUE(game.Started());
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    ASSERT_FALSE(windowId.empty()) << window_testing::ReadFile(data / "stderr.txt");
    // Level 1: only the start button; the fight, then the result panel 4 s after it ends.
    ClickAndWait(layout->start, 20);
    ClickAndWait(layout->get, 4);
    // Level 2: the dimmed screen, the hand over the free Tinbolt; then the fight.
    ClickAndWait(layout->tutorialBuy, 1);
    ClickAndWait(layout->start, 20);
    ClickAndWait(layout->get, 4);
    // Level 3: the free Fuzzle lands beside the other one; no start button until they merge.
    ClickAndWait(layout->tutorialBuy, 1);
    std::vector<std::string> drag{
        "mousemove", At(layout->bought.x), At(layout->bought.y), "mousedown", "1", "sleep", "0.2"};
    for (int step = 1; step <= 10; ++step) {
        const glm::ivec2 at = layout->bought + (layout->twin - layout->bought) * step / 10;
        drag.insert(drag.end(), {"mousemove", At(at.x), At(at.y), "sleep", "0.05"});
    }
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1", "sleep", "1"});
    Xdotool(drag);
    ClickAndWait(layout->closeMerge, 0.5);

    const platform::Picture picture = window_testing::XServer::ScreenShot(screen.Name(), kWindow);
    EXPECT_TRUE(window_testing::HasDrawnPixels(picture, 0.f, 1.f)) << "not blank";
    const std::string save = CloseAndReadSave(screen, windowId, game, data.Path());
    std::smatch found;
    ASSERT_TRUE(std::regex_search(
        save, found,
        std::regex(R"re("curGameLevel":(\d+),"gold":(\d+),"boughtFuzzle":(\d+),)re"
                   R"re("boughtTinbolt":(\d+),"player_board":"(\d+)")re")))
        << save;
    EXPECT_EQ(found[1], "2") << "the first two levels were won";
    EXPECT_EQ(std::stol(found[2]), 40 + 400) << "both wins' gold (40, then 400) was collected";
    EXPECT_EQ(found[3], "1") << "the tutorial purchases are free and not counted";
    EXPECT_EQ(found[4], "1");
    EXPECT_EQ(found[5], "000101000000000000000000000000000000002000000")
        << "the Tinbolt of the first purchase and the merged Fuzzle";
    const std::string settings = window_testing::ReadFile(data / "settings.json");
    for (const char* key :
         {"tut_first_fight", "tut_first_buy_unit", "tut_second_buy_unit", "tut_first_merge"})
        EXPECT_NE(settings.find(key), std::string::npos) << key << " in " << settings;
}

// A player past the tutorial wins the level that offers the first bonus level, plays it for
// free, draws a path with the mouse, watches the fight that starts on its own and collects.
TEST(EndToEnd, APlayerAcceptsTheBonusLevelDrawsAPathAndCollects) {
    if (VirtualDisplay::Missing())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    std::string whyNot;
    const std::optional<Layout> layout = ProbeLayout(whyNot);
    ASSERT_TRUE(layout) << whyNot;
    ASSERT_GE(layout->path.size(), 2u);

    VirtualDisplay screen(kWindow.x, kWindow.y);
    ASSERT_TRUE(screen.Available());
    testing_support::TempDir data;
    // A level-6 Fuzzle on displayed level 5, the tutorial and the level's rate prompt behind.
    WritePlayer(data.Path(), 4, "000000000000000000000000000000000000006000000",
                R"("last_rate_level":{"int":5})");
    const auto playing = window_testing::StartPlaying(data.Path(), kQuietGame);
    ChildProcess& game = *playing;
    ASSERT_TRUE(game.Started());
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    ASSERT_FALSE(windowId.empty()) << window_testing::ReadFile(data / "stderr.txt");
    ClickAndWait(layout->start, 12);  // the fight, then the offer 4 s after it
    ClickAndWait(layout->play, 2);
    std::vector<std::string> draw{"mousemove",
                                  At(layout->path.front().x),
                                  At(layout->path.front().y),
                                  "mousedown",
                                  "1",
                                  "sleep",
                                  "0.2"};
    for (std::size_t k = 1; k < layout->path.size(); ++k)
        for (int step = 1; step <= 4; ++step) {
            const glm::ivec2 at =
                layout->path[k - 1] + (layout->path[k] - layout->path[k - 1]) * step / 4;
            draw.insert(draw.end(), {"mousemove", At(at.x), At(at.y), "sleep", "0.04"});
        }
    draw.insert(draw.end(), {"sleep", "0.2", "mouseup", "1"});
    Xdotool(draw);
    // No button: the fight starts 1.6 s after the release; the win panel 4 s after its end.
    std::this_thread::sleep_for(std::chrono::seconds(16));
    ClickAndWait(layout->get, 4);

    const std::string save = CloseAndReadSave(screen, windowId, game, data.Path());
    std::smatch found;
    ASSERT_TRUE(
        std::regex_search(save, found, std::regex(R"re("curGameLevel":(\d+),"gold":(\d+))re")))
        << save;
    EXPECT_EQ(found[1], "5") << "the bonus level led on to the level after the one won";
    EXPECT_EQ(found[2], "6400") << "the bonus level paid the won level's earning, once";
    const std::string settings = window_testing::ReadFile(data / "settings.json");
    EXPECT_NE(settings.find("play_draw_mode_first_time"), std::string::npos) << settings;
}

// Where the settings walk presses, worked out headless from the same scene.
struct SettingsLayout {
    glm::ivec2 settings{0};  // the HUD's settings button
    glm::ivec2 sound{0};     // the left end of the sound switch's track
    glm::ivec2 quit{0};      // the quit prompt's QUIT
};

SettingsLayout ProbeSettingsLayout() {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    std::string error;
    EXPECT_NE(scenes::SetUpGame(world, FUZZBOLT_SOURCE_CONTENT_DIR, error), nullptr) << error;
    world.GetService<engine::Screen>().SetSize(kWindow.x, kWindow.y);
    world.LoadScene(scenes::kMainScene);
    world.Step(3);
    UIManager& hud = *UIManager::Instance();
    const UISettings& settings = *hud.GetSceneObject().GetComponent<UISettings>();
    const auto track =
        settings.soundToggle->GetSceneObject().GetComponent<engine::RectTransform>()->ScreenRect();
    const auto* quit =
        world.ActiveScene().FindRoot("Scene")->FindChild("Quit Canvas/Quit Prompt/Panel/Quit");
    return {ToWindow(CentreOf(*hud.settingsBtn)),
            ToWindow({track.min.x + track.Size().x * 0.2f, track.Center().y}),
            ToWindow(CentreOf(*quit->GetComponent<engine::Button>()))};
}

// True when the pixel reads as the green of a switch that is on.
bool LooksOn(const platform::Picture& picture, glm::ivec2 at) {
    const auto* p = &picture.rgba[static_cast<std::size_t>((at.y * picture.width + at.x) * 4)];
    return p[1] > p[0] + 60 && p[1] > p[2] + 40;
}

TEST(EndToEnd, SoundSwitchedOffInTheSettingsStaysOffAfterQuittingWithTheBackKey) {
    if (VirtualDisplay::Missing())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    const SettingsLayout layout = ProbeSettingsLayout();
    VirtualDisplay screen(kWindow.x, kWindow.y);
    ASSERT_TRUE(screen.Available());
    testing_support::TempDir data;
    {
        const auto playing = window_testing::StartPlaying(data.Path(), kQuietGame);
        ASSERT_TRUE(playing->Started());
        Xdotool({"mousemove", At(layout.settings.x), At(layout.settings.y), "click", "1", "sleep",
                 "1"});
        EXPECT_TRUE(
            LooksOn(window_testing::XServer::ScreenShot(screen.Name(), kWindow), layout.sound))
            << "a new player hears the game";
        Xdotool(
            {"mousemove", At(layout.sound.x), At(layout.sound.y), "click", "1", "sleep", "0.5"});
        EXPECT_FALSE(
            LooksOn(window_testing::XServer::ScreenShot(screen.Name(), kWindow), layout.sound));
        // Escape closes the settings; with nothing open it asks whether to quit.
        Xdotool({"key", "Escape", "sleep", "0.5", "key", "Escape", "sleep", "0.5"});
        Xdotool({"mousemove", At(layout.quit.x), At(layout.quit.y), "click", "1"});
        EXPECT_EQ(playing->Wait(std::chrono::seconds(10)), 0)
            << window_testing::ReadFile(data / "stderr.txt");
    }
    const auto again = window_testing::StartPlaying(data.Path(), kQuietGame);
    Xdotool(
        {"mousemove", At(layout.settings.x), At(layout.settings.y), "click", "1", "sleep", "1"});
    EXPECT_FALSE(LooksOn(window_testing::XServer::ScreenShot(screen.Name(), kWindow), layout.sound))
        << "the switch is still off";
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    EXPECT_TRUE(window_testing::XServer::CloseWindow(screen.Name(), std::stoul(windowId)));
    EXPECT_EQ(again->Wait(std::chrono::seconds(10)), 0);
}

// A player short of gold buys with the rewarded "FREE" button: a house video watched to its end
// brings two Fuzzles, one closed early with its close button brings none, and after both the
// game runs on: the level's fight ends and its payout is collected.
TEST(EndToEnd, TheFreeButtonPaysOnlyForAVideoWatchedToItsEnd) {
    if (VirtualDisplay::Missing())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    std::string whyNot;
    const std::optional<Layout> layout = ProbeLayout(whyNot);
    ASSERT_TRUE(layout) << whyNot;
    ASSERT_NE(layout->adClose, glm::ivec2(0)) << "the house ads have no close button";

    VirtualDisplay screen(kWindow.x, kWindow.y);
    ASSERT_TRUE(screen.Available());
    testing_support::TempDir data;
    // Displayed level 3 without gold, the tutorial and the consent question answered; videos
    // of three seconds that load at once.
    WritePlayer(data.Path(), 2, "000000000000000000000000000000000000001000000",
                R"("ACCEPT_CONSENT":{"int":1})");
    std::ofstream(data / "ads.json")
        << R"({"startSeconds": 0.2, "rewarded": {"latencySeconds": 0.2, "lengthSeconds": 3},)"
           R"( "interstitial": {"latencySeconds": 0.2}, "banner": {"latencySeconds": 0.2}})";
    const auto playing = window_testing::StartPlaying(data.Path());
    ChildProcess& game = *playing;
    ASSERT_TRUE(game.Started());
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    ASSERT_FALSE(windowId.empty()) << window_testing::ReadFile(data / "stderr.txt");
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the network starts and loads

    ClickAndWait(layout->freeBuy, 1.5);
    const platform::Picture video = window_testing::XServer::ScreenShot(screen.Name(), kWindow);
    EXPECT_TRUE(window_testing::HasDrawnPixels(video, 0.f, 1.f)) << "the video is drawn";
    std::this_thread::sleep_for(std::chrono::seconds(4));  // to its end, and the reward
    ClickAndWait(layout->freeBuy, 1);
    ClickAndWait(layout->adClose, 2);
    // The game runs again: the fight ends, the result panel comes 4 s later.
    ClickAndWait(layout->start, 20);
    ClickAndWait(layout->get, 2);

    const std::string save = CloseAndReadSave(screen, windowId, game, data.Path());
    std::smatch found;
    ASSERT_TRUE(
        std::regex_search(save, found, std::regex(R"re("gold":(\d+),"boughtFuzzle":(\d+),)re")))
        << save;
    EXPECT_GT(std::stol(found[1]), 0) << "the fight ended and paid: " << save;
    EXPECT_EQ(found[2], "3") << "two Fuzzles for the watched video, none for the closed one";
    const std::string log = window_testing::ReadFile(data / "stderr.txt");
    int rewards = 0;
    for (std::size_t at = log.find("LogEventRewardAdComplete()"); at != std::string::npos;
         at = log.find("LogEventRewardAdComplete()", at + 1))
        ++rewards;
    EXPECT_EQ(rewards, 1) << log;
}

}  // namespace
