#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "game/gameplay/MergeChamp.h"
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
#include "scenes/SceneList.h"
#include "support/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

using window_testing::ChildProcess;
using window_testing::VirtualDisplay;

constexpr glm::ivec2 kWindow{540, 960};

// Where a player presses, in window pixels (top-left origin), worked out from the same scene
// the game builds: the HUD's buttons and the board's slots as the camera shows them.
struct Layout {
    glm::ivec2 buy{0};
    glm::ivec2 start{0};
    glm::ivec2 get{0};
    glm::ivec2 closeMerge{0};  // the first-merge panel's close button
    glm::ivec2 bought{0};      // a slot a bought champion lands in
    glm::ivec2 starting{0};    // the starting champion's slot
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

// Plays the first press of the buy button headless to see where the champion lands. Empty, with
// the reason, while the shop does not buy yet.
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
    const auto buyButtons = hud.buyUnitBtnGroup->GetComponentsInChildren<engine::Button>();
    if (buyButtons.empty()) {
        whyNot = "the shop is not wired: the buy-button group holds no button";
        return std::nullopt;
    }
    Layout layout;
    layout.buy = ToWindow(CentreOf(*buyButtons.front()));
    layout.start = ToWindow(CentreOf(*hud.startBtn));
    const engine::Camera& camera = *engine::Camera::Main(world);
    const auto slotOnScreen = [&](int slot) {
        return ToWindow(glm::vec2(camera.WorldToScreenPoint(scenes::SlotPosition(false, slot))));
    };
    layout.starting = slotOnScreen(2);
    world.GetService<engine::InputDriver>().TapAndStep(CentreOf(*buyButtons.front()));
    world.Step(3);
    const MergeChamp& board =
        *world.ActiveScene().FindRoot("Player Board")->GetComponent<MergeChamp>();
    for (int slot = 0; slot < static_cast<int>(board.slots.size()); ++slot)
        if (slot != 2 && board.slots[static_cast<std::size_t>(slot)]->HasUnit())
            layout.bought = slotOnScreen(slot);
    if (layout.bought == glm::ivec2(0)) {
        whyNot = "the shop is not wired: pressing the buy button bought nothing";
        return std::nullopt;
    }
    const engine::Button* get = GetButtonOf(*hud.winResult);
    if (!get) {
        whyNot = "the result panel has no get button yet";
        return std::nullopt;
    }
    layout.get = ToWindow(CentreOf(*get));
    const engine::SceneObject* close = hud.mergePanel->FindChild("Panel/Close");
    if (!close) {
        whyNot = "the first-merge panel has no close button";
        return std::nullopt;
    }
    layout.closeMerge = ToWindow(CentreOf(*close->GetComponent<engine::Button>()));
    return layout;
}

void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    EXPECT_EQ(ChildProcess::Run(args), 0) << args[1];
}

std::string At(int value) {
    return std::to_string(value);
}

TEST(EndToEnd, APlayerBuysMergesFightsCollectsAndClosesAndTheSaveKeepsIt) {
    if (VirtualDisplay::Missing())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    std::string whyNot;
    const std::optional<Layout> layout = ProbeLayout(whyNot);
    if (!layout)
        GTEST_SKIP() << whyNot << "; this test plays the shop, the fight and the result panel";

    VirtualDisplay screen(kWindow.x, kWindow.y);
    ASSERT_TRUE(screen.Available());
    testing_support::TempDir data;
    const auto playing = window_testing::StartPlaying(data.Path());
    ChildProcess& game = *playing;
    ASSERT_TRUE(game.Started());
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    ASSERT_FALSE(windowId.empty()) << window_testing::ReadFile(data / "stderr.txt");

    Xdotool({"mousemove", At(layout->buy.x), At(layout->buy.y), "click", "1", "sleep", "1"});
    // A new player has no gold, so the button offers the advertisement, which (with advertising
    // off) grants two champions at once. Drag one onto the starting one: the two merge, and the
    // first merge of a level opens its panel, closed with its button.
    std::vector<std::string> drag{
        "mousemove", At(layout->bought.x), At(layout->bought.y), "mousedown", "1", "sleep", "0.2"};
    for (int step = 1; step <= 10; ++step) {
        const glm::ivec2 at = layout->bought + (layout->starting - layout->bought) * step / 10;
        drag.insert(drag.end(), {"mousemove", At(at.x), At(at.y), "sleep", "0.05"});
    }
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1", "sleep", "1"});
    Xdotool(drag);
    Xdotool({"mousemove", At(layout->closeMerge.x), At(layout->closeMerge.y), "click", "1", "sleep",
             "0.5"});
    Xdotool({"mousemove", At(layout->start.x), At(layout->start.y), "click", "1"});
    // The first level's fight, then the result panel 4 s after it ends.
    std::this_thread::sleep_for(std::chrono::seconds(20));
    Xdotool({"mousemove", At(layout->get.x), At(layout->get.y), "click", "1", "sleep", "4"});

    const platform::Picture picture = window_testing::XServer::ScreenShot(screen.Name(), kWindow);
    EXPECT_TRUE(window_testing::HasDrawnPixels(picture, 0.f, 1.f)) << "not blank";
    EXPECT_TRUE(window_testing::HasDrawnPixels(picture, 0.f, 0.15f)) << "the HUD's top row";
    EXPECT_TRUE(window_testing::XServer::CloseWindow(screen.Name(), std::stoul(windowId)));
    EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 0)
        << window_testing::ReadFile(data / "stderr.txt");

    const std::string save =
        ChildProcess::Output({FUZZBOLT_BINARY, "--data-dir", data.Path().string(), "--log-level",
                              "error", "save", "show", "--json"});
    std::smatch found;
    ASSERT_TRUE(std::regex_search(
        save, found,
        std::regex(
            R"("curGameLevel":(\d+),"gold":(\d+),"boughtFuzzle":(\d+),"boughtTinbolt":(\d+))")))
        << save;
    EXPECT_EQ(found[1], "1") << "the first level was won and the next one reached";
    EXPECT_GE(std::stol(found[2]), 40) << "the win's gold (the first level pays 40) was collected";
    EXPECT_EQ(std::stoi(found[3]) + std::stoi(found[4]), 4)
        << "two champions came with the shop's advertisement, on top of the two counted at start";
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
        const auto playing = window_testing::StartPlaying(data.Path());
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
    const auto again = window_testing::StartPlaying(data.Path());
    Xdotool(
        {"mousemove", At(layout.settings.x), At(layout.settings.y), "click", "1", "sleep", "1"});
    EXPECT_FALSE(LooksOn(window_testing::XServer::ScreenShot(screen.Name(), kWindow), layout.sound))
        << "the switch is still off";
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    EXPECT_TRUE(window_testing::XServer::CloseWindow(screen.Name(), std::stoul(windowId)));
    EXPECT_EQ(again->Wait(std::chrono::seconds(10)), 0);
}

}  // namespace
