/*
 * Plays a level designer's session in the real editor window with xdotool clicks and checks the
 * files it leaves. ProbeLayout first builds the same editor scene headless, to learn where the
 * buttons are and which board the planned edits should give. The test then runs the program on a
 * virtual display against a copy of the content, and compares the written level with that board.
 * The clicks and the probe's direct calls must describe the same edits, so change them together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/tools/MapMakerTool.h"
#include "game/tools/UINumberSelect.h"
#include "platform/ChildProcess.h"
#include "platform/VirtualDisplay.h"
#include "platform/WindowedGame.h"
#include "platform/XServer.h"
#include "scenes/GameSetup.h"
#include "scenes/SceneList.h"
#include "support/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using window_testing::ChildProcess;
using window_testing::VirtualDisplay;

// Used for the headless screen as well as the virtual display; positions probed at one size would
// miss the buttons at another.
constexpr glm::ivec2 kWindow{540, 960};

// Where the designer clicks, in window pixels (top-left origin), read off the editor built
// headless, and the board the clicks below make of level 3.
struct Layout {
    glm::ivec2 levelNext{0}, levelSelect{0};
    glm::ivec2 fuzzleNext{0}, fuzzleAdd{0}, tinboltAdd{0};
    glm::ivec2 addLevel{0}, write{0}, quit{0};
    std::string editedBoard;
};

// Screen rectangles count y from the bottom and xdotool from the top, so y is flipped: a centre at
// y 900 becomes 960 - 900 = 60.
glm::ivec2 CentreOf(const engine::SceneObject& widget) {
    const glm::vec2 centre = widget.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    return {static_cast<int>(centre.x), kWindow.y - static_cast<int>(centre.y)};
}

// Goes through all buttons in the world; if several share the name, the last one found is
// returned.
const engine::SceneObject& ButtonNamed(engine::World& world, const std::string& name) {
    const engine::SceneObject* found = nullptr;
    for (const engine::Button* button : world.FindAllObjectsOfType<engine::Button>())
        if (button->GetName() == name)
            found = &button->GetSceneObject();
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

Layout ProbeLayout() {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    std::string error;
    EXPECT_NE(scenes::SetUpGame(world, FUZZBOLT_SOURCE_CONTENT_DIR, error), nullptr) << error;
    world.GetService<engine::Screen>().SetSize(kWindow.x, kWindow.y);
    // These two are static and outlive a world, so they are reset before the scene loads to keep
    // an earlier editor's state out of the probe.
    MapMakerTool::writtenLevels.reset();
    MapMakerTool::pickedLevel = 0;
    world.LoadScene(scenes::kMapMakerToolScene);
    headless.Step(2);
    MapMakerTool& tool = *world.FindObjectOfType<MapMakerTool>();
    const auto child = [](const UINumberSelect& select, const char* name) {
        return CentreOf(*select.GetSceneObject().FindChild(name));
    };
    Layout layout;
    layout.levelNext = child(*tool.levelSelect, "Next");
    layout.levelSelect = child(*tool.levelSelect, "Select");
    layout.fuzzleNext = child(*tool.fuzzleSelect, "Next");
    layout.fuzzleAdd = child(*tool.fuzzleSelect, "Select");
    layout.tinboltAdd = child(*tool.tinboltSelect, "Select");
    layout.addLevel = CentreOf(ButtonNamed(world, "Add Level"));
    layout.write = CentreOf(ButtonNamed(world, "Write"));
    layout.quit = CentreOf(ButtonNamed(world, "Quit"));
    // The same edits as the clicks in the test, with 0-based indices: 2 is level 3, 1 the level-2
    // Fuzzle and 0 the level-1 Tinbolt. They come after the positions have been read.
    tool.SelectLevel(2);
    tool.SelectFuzzle(1);
    tool.SelectTinbolt(0);
    layout.editedBoard = tool.board->SerializePositioning();
    return layout;
}

void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    // Run gets a copy of `args`, so args[1], the xdotool subcommand, can still name the failed
    // step.
    EXPECT_EQ(ChildProcess::Run(args), 0) << args[1];
}

void ClickAndWait(glm::ivec2 at, double pauseSeconds = 0.5) {
    Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    std::this_thread::sleep_for(std::chrono::duration<double>(pauseSeconds));
}

// Line ends are dropped, and a newline at the end of the text adds no empty line, so comparisons
// ignore whether the file ends with one.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A designer picks level 3, adds a level-2 Fuzzle and a level-1 Tinbolt with the pickers,
// saves the board with S and writes; the game's own check accepts the file. Then an added
// level left unwritten makes closing the window ask, and QUIT leaves the written file alone.
TEST(LevelEditorWindow, ADesignerEditsALevelSavesWritesAndQuitsWithoutTheUnwrittenRest) {
    if (VirtualDisplay::Missing())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    const Layout layout = ProbeLayout();
    ASSERT_FALSE(layout.editedBoard.empty());

    // Locals are destroyed in reverse order: the editor is ended first, then the display goes,
    // then the folder both used.
    testing_support::TempDir folder;
    const fs::path content = folder / "content";
    // The editor writes into its content folder, so it works on a copy and the source tree stays
    // as it is.
    fs::copy(FUZZBOLT_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string shipped = window_testing::ReadFile(content / "levels.txt");
    const fs::path stderrFile = folder / "stderr.txt";
    VirtualDisplay screen(kWindow.x, kWindow.y);
    ASSERT_TRUE(screen.Available());
    ChildProcess editor({FUZZBOLT_BINARY, "--content", content.string(), "--data-dir",
                         (folder / "data").string(), "edit-levels"},
                        {}, stderrFile);
    ASSERT_TRUE(editor.Started());
    // Looks for the first-frame message up to 200 times, 50 ms apart, so for about 10 s; clicks
    // sent before the window draws could be lost.
    for (int i = 0;
         i < 200 && window_testing::ReadFile(stderrFile).find("First frame") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string windowId = ChildProcess::Output({"xdotool", "search", "--name", "Fuzzbolt"});
    ASSERT_FALSE(windowId.empty()) << window_testing::ReadFile(stderrFile);

    // Two steps take the picker from index 0 to 2, which is level 3, and Select opens it. The
    // Fuzzle picker needs one step for level 2, the Tinbolt picker none for level 1.
    ClickAndWait(layout.levelNext);
    ClickAndWait(layout.levelNext);
    ClickAndWait(layout.levelSelect);
    ClickAndWait(layout.fuzzleNext);
    ClickAndWait(layout.fuzzleAdd);
    ClickAndWait(layout.tinboltAdd);
    // The board has to be saved into the level before Write is clicked, as the file is compared
    // with the edited board.
    Xdotool({"key", "s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ClickAndWait(layout.write, 1);

    std::vector<std::string> written = LinesOf(window_testing::ReadFile(content / "levels.txt"));
    // Guards written[2], the third line, which holds level 3.
    ASSERT_GE(written.size(), 3u) << window_testing::ReadFile(stderrFile);
    EXPECT_EQ(written[2], layout.editedBoard) << window_testing::ReadFile(stderrFile);
    EXPECT_EQ(window_testing::ReadFile(content / "levels.txt.bak"), shipped);
    EXPECT_EQ(ChildProcess::Run({FUZZBOLT_BINARY, "--content", content.string(), "--log-level",
                                 "error", "levels", "check"}),
              0);

    ClickAndWait(layout.addLevel);
    EXPECT_TRUE(window_testing::XServer::CloseWindow(screen.Name(), std::stoul(windowId)));
    // No value means the editor has not exited within 2 s. Since a death by signal gives the same
    // answer, the exit code 0 expected after QUIT is what proves it was still alive.
    EXPECT_FALSE(editor.Wait(std::chrono::seconds(2)).has_value()) << "it asks first";
    ClickAndWait(layout.quit);
    EXPECT_EQ(editor.Wait(std::chrono::seconds(10)), 0) << window_testing::ReadFile(stderrFile);
    EXPECT_EQ(LinesOf(window_testing::ReadFile(content / "levels.txt")), written)
        << "the unwritten level is dropped, the written file kept";
}

}  // namespace
