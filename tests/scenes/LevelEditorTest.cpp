/*
 * Drives the level editor on a temporary copy of the game content and checks each stage between a
 * click and the file on disk. An edit lives first on the board; S copies the board into the
 * database's level list; Write or Ctrl+S puts the list into levels.txt. The list outlives scene
 * changes, so unwritten edits survive a trip into the battle scene and back. Further tests cover
 * the number picker, the log panel, refused or failed writes, and the question asked before
 * quitting.
 */
#include "game/tools/MapMakerTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/InputDriver.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/ContentLoader.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/tools/LevelListFile.h"
#include "game/tools/ToolLogPanel.h"
#include "game/tools/UINumberSelect.h"
#include "scenes/GameSetup.h"
#include "scenes/SceneList.h"
#include "support/HeadlessWorld.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// The level editor on a copy of the shipped content, opened as a designer opens it.
struct Editor {
    // The order of the members matters: the content path is made from the folder, the world comes
    // from the headless host, and the driver needs the world. The folder is declared first and so
    // is removed last.
    testing_support::TempDir folder;
    fs::path content = folder / "content";
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    GameDatabase* db = nullptr;
    engine::LogCapture log;
    engine::UiDriver ui{world.GetService<engine::UiSystem>()};

    Editor() {
        // The tests write levels.txt and its backup, so they work on a copy and leave the source
        // content as it is.
        fs::copy(FUZZBOLT_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
        std::string error;
        db = scenes::SetUpGame(world, content, error);
        // A fatal assertion cannot be used in a constructor, so a failed setup is reported here
        // and the constructor carries on.
        EXPECT_NE(db, nullptr) << error;
        // These three are static and would keep their values from an earlier test in the same
        // process. They have to be set before the scene is loaded, because the tool starts from
        // them.
        MapMakerTool::contentFolder = content;
        MapMakerTool::writtenLevels.reset();
        MapMakerTool::pickedLevel = 0;
        world.LoadScene(scenes::kMapMakerToolScene);
        headless.Step(2);
    }
    // Searched for on each call, since playing a level and coming back replaces the tool with a
    // new one.
    MapMakerTool& Tool() { return *world.FindObjectOfType<MapMakerTool>(); }
    MergeChamp& Board() { return *Tool().board; }
    // This is the database's own list, not a copy. Writing to it changes what the tool saves and
    // counts, but the board keeps showing what it had until a level is selected.
    std::vector<std::string>& Levels() { return db->glds; }
    // Clicks the button of this name, then lets the click land.
    void Click(const std::string& name) {
        // If several buttons share the name, the last one found is clicked. A failed assertion
        // below ends this function but not the calling test.
        const engine::Button* found = nullptr;
        for (const engine::Button* button : world.FindObjectsOfType<engine::Button>())
            if (button->GetName() == name)
                found = button;
        ASSERT_NE(found, nullptr) << name;
        ASSERT_TRUE(ui.Click(*found)) << name;
        headless.Step(2);
    }
    // Picks entry x of a picker with its own buttons: steps to it, then presses its select.
    void Pick(UINumberSelect& select, int x) {
        // The button is looked up under the given picker because the pickers use the same button
        // names.
        const auto press = [&](const char* button) {
            ASSERT_TRUE(ui.Click(
                *select.GetSceneObject().FindChild(button)->GetComponent<engine::Button>()));
            headless.Step(2);
        };
        // Goes one entry at a time towards x, so from 0 to 4 it presses Next four times. x must be
        // an entry the picker has; past the end the number would wrap and the loop would not
        // finish.
        while (select.Current() != x)
            press(select.Current() < x ? "Next" : "Previous");
        // Stepping only changes the number shown. Select is what reports it, and it comes last
        // because it may load another scene and take the picker with it.
        press("Select");
    }
    void PressKey(engine::Key key) { world.GetService<engine::InputDriver>().PressKeyAndStep(key); }
    std::string LevelsFile() { return engine::Files::Read(content / "levels.txt").value_or(""); }
};

TEST(UINumberSelect, StepsWrapRoundMaxIndexAndStayPutAtTheEndsOfTheIntRange) {
    testing_support::HeadlessWorld headless;
    UINumberSelect& select = headless.World().CreateObject("Picker").AddComponent<UINumberSelect>();
    // Ten entries, numbered 0 to 9 inside and shown one higher.
    select.maxIndex = 10;
    select.DecNumber();
    EXPECT_EQ(select.Current(), 9) << "0 wraps to the last, shown as 10";
    select.IncNumber();
    EXPECT_EQ(select.Current(), 0);
    // C++ division truncates towards zero, so -13 % 10 is -3 and not 7.
    select.ChangeNumber(-13);
    EXPECT_EQ(select.Current(), -3) << "the remainder keeps the sign of the number given";
    select.ChangeNumber(std::numeric_limits<int>::max());
    EXPECT_EQ(select.Current(), std::numeric_limits<int>::max() % 10);

    // A maximum of 0 means no limit. The number then has to stay at the ends of the int range, as
    // one more step would overflow.
    select.maxIndex = 0;
    select.ChangeNumber(std::numeric_limits<int>::max());
    select.IncNumber();
    EXPECT_EQ(select.Current(), std::numeric_limits<int>::max()) << "unbounded, no wrap";
    select.ChangeNumber(std::numeric_limits<int>::min());
    select.DecNumber();
    EXPECT_EQ(select.Current(), std::numeric_limits<int>::min());
    // Starts at 1, which differs from the 4 chosen below, so an early call of the listener would
    // show.
    int raised = 1;
    select.onSelectNumber.AddListener([&raised](int x) { raised = x; });
    select.ChangeNumber(4);
    EXPECT_EQ(raised, 1) << "only OnSelect tells the listeners";
    select.OnSelect();
    EXPECT_EQ(raised, 4);
}

TEST(MapMakerTool, PickedLevelIsEditedWithThePickersAndSavedWithSAndReselectingShowsTheSave) {
    Editor editor;
    EXPECT_EQ(editor.Board().SerializePositioning(), editor.Levels()[0])
        << "the board opens on the first level";
    editor.Pick(*editor.Tool().levelSelect, 4);
    ASSERT_EQ(editor.Tool().currentLevel, 4);
    // A copy, because the list entry itself is overwritten when S is pressed.
    const std::string before = editor.Levels()[4];
    EXPECT_EQ(editor.Board().SerializePositioning(), before);

    // Picking a champion places it on a free slot at once. Entry 2 is level 3, which appears in
    // the board string as 003.
    editor.Pick(*editor.Tool().fuzzleSelect, 2);   // a level-3 Fuzzle, from the front row
    editor.Pick(*editor.Tool().tinboltSelect, 0);  // a level-1 Tinbolt, from the back row
    EXPECT_EQ(editor.Tool().fuzzleName->Text(),
              editor.db->championOrigins[0]->upgradeTree[2]->display_name)
        << "the picker names the level it is on";
    const std::string edited = editor.Board().SerializePositioning();
    EXPECT_NE(edited.find("003"), std::string::npos) << edited;
    EXPECT_EQ(editor.Levels()[4], before) << "nothing reaches the list before S";

    editor.PressKey(engine::Key::S);
    EXPECT_TRUE(editor.log.Contains(LogLevel::Info, "Saved level 5"));
    EXPECT_EQ(editor.Levels()[4], edited);
    // Moving to another level and back makes the board load from the list, which shows that the
    // edit was stored there and not just left on the board.
    editor.Pick(*editor.Tool().levelSelect, 0);
    EXPECT_EQ(editor.Board().SerializePositioning(), editor.Levels()[0]);
    editor.Pick(*editor.Tool().levelSelect, 4);
    EXPECT_EQ(editor.Board().SerializePositioning(), edited);
    // S reaches the list in memory only, so the file is still behind and the status line says so.
    EXPECT_TRUE(editor.Tool().HasUnwrittenChanges());
    EXPECT_EQ(editor.Tool().statusText->Text(),
              "Editing level 5 of 120\nlevels.txt not written yet: WRITE or Ctrl+S");
}

TEST(MapMakerTool, TheSecondaryButtonRemovesTheChampionUnderThePointer) {
    Editor editor;
    // The slot is taken before the Tinbolt is placed, while it is still the first empty one. The
    // assertion after the placement confirms that the unit landed in it.
    MergeChampSlot& slot = *dynamic_cast<MergeChampSlot*>(editor.Board().GetFirstEmptySlot());
    editor.Tool().SelectTinbolt(0);
    ASSERT_TRUE(slot.HasUnit());
    const glm::vec2 at =
        engine::Camera::Main(editor.world)->WorldToScreenPoint(slot.GetTransform().Position());
    auto& input = editor.world.GetService<engine::Input>();
    // The pointer is moved and frames are stepped before the press, so the tool already has the
    // slot under the pointer when the button goes down.
    input.QueuePointerMove(at);
    editor.headless.Step(2);
    input.QueuePointerPress(at, engine::PointerButton::Secondary);
    input.QueuePointerRelease(at, engine::PointerButton::Secondary);
    editor.headless.Step(2);
    EXPECT_FALSE(slot.HasUnit());
    EXPECT_EQ(editor.Board().SerializePositioning(), editor.Levels()[0]) << "only that one";
}

// Clone and add at the list's ends: (levels before, cloneNumber) -> the copies appended.
TEST(MapMakerTool, CloneCopiesTheLastLevelsInOrderAndAddAppendsAnEmptyOne) {
    struct Case {
        std::vector<std::string> levels;
        int cloneNumber;
        std::vector<std::string> appended;
    };
    const std::vector<Case> cases = {
        {{"a", "b", "c", "d"}, 2, {"c", "d"}},
        {{"a", "b"}, 10, {"a", "b"}},  // fewer levels than cloneNumber: all of them
        {{}, 10, {}},
        {{"a"}, 0, {}},
    };
    Editor editor;
    for (const Case& c : cases) {
        editor.Levels() = c.levels;
        editor.Tool().cloneNumber = c.cloneNumber;
        // Cloning treats the levels as plain strings, so these short ones do, although a write
        // would refuse them.
        editor.Tool().CloneLevel();
        std::vector<std::string> expected = c.levels;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(editor.Levels(), expected) << c.levels.size() << " levels, " << c.cloneNumber;
        // The picker's limit has to follow the list, or the new levels could not be reached.
        EXPECT_EQ(editor.Tool().levelSelect->maxIndex, static_cast<int>(expected.size()));
    }
    editor.Levels() = {"a"};
    editor.PressKey(engine::Key::A);
    EXPECT_TRUE(editor.log.Contains(LogLevel::Info, "Add new level"));
    // The added level is an empty string, not a board of empty slots.
    EXPECT_EQ(editor.Levels(), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(editor.Tool().levelSelect->maxIndex, 2);
}

TEST(MapMakerTool, EstimateAndDuplicatesReportTheListAsItIsEdited) {
    Editor editor;
    editor.Levels() = {"000000001000000000000000000000000000000000000",
                       "000000001000000000000000000000000000000000000",
                       "005103103000000000000000000000000000000000000"};
    editor.Tool().currentLevel = 2;
    editor.PressKey(engine::Key::E);
    // A unit of level n counts as 2 to the power n - 1, the number of level-1 units merged into
    // it. 005 gives 16 melee, and the two 103 give 4 + 4 = 8 ranger, together 24. The level number
    // in this message counts from 0.
    EXPECT_TRUE(editor.log.Contains(LogLevel::Info, "Level 2: 24\nMelee: 16 - Ranger: 8"));
    editor.Click("Duplicates");
    // The first two levels are equal, so the three entries come to 2 different ones.
    EXPECT_TRUE(editor.log.Contains(LogLevel::Info, "Number of Unique Level 2"));
    editor.Click("Estimate All");
    EXPECT_TRUE(editor.log.Contains(LogLevel::Info, "Level 0: 1\nMelee: 1 - Ranger: 0"));
    // A reference to the panel's own lines, so the checks further down see what later messages
    // add.
    const auto& panel = editor.world.FindObjectOfType<ToolLogPanel>()->Lines();
    ASSERT_GE(panel.size(), 2u);
    // Estimate All ends with the last level, so its two lines stand at the bottom of the panel.
    EXPECT_EQ(panel[panel.size() - 2], "Level 2: 24") << "one panel line per line of the log";
    EXPECT_EQ(panel.back(), "Melee: 16 - Ranger: 8");
    engine::Log::Info("Start Scene : <color=yellow>Scene</color>\x1b[2J");
    editor.headless.Step();
    EXPECT_EQ(panel.back(), "Start Scene : Scene\\x1b[2J") << "tags dropped, control bytes escaped";
    // 150 characters wrap into 64, 64 and 22. With the five short messages that makes exactly
    // eight lines, which push out everything older.
    engine::Log::Info(std::string(150, 'x'));
    for (int i = 0; i < 5; ++i)
        engine::Log::Info("line " + std::to_string(i));
    editor.headless.Step();
    ASSERT_EQ(panel.size(), 8u) << "the last eight lines";
    EXPECT_EQ(panel[0], std::string(64, 'x')) << "a long line wraps at the panel's width";
    EXPECT_EQ(panel[2], std::string(22, 'x'));
    EXPECT_EQ(panel[7], "line 4");
}

TEST(MapMakerTool, WriteKeepsThePreviousFileAsBakAndTheLoaderReadsTheNewOne) {
    Editor editor;
    const std::string shipped = editor.LevelsFile();
    editor.Levels()[1] = "101000000000000000000000000000000000000000000";
    auto& input = editor.world.GetService<engine::Input>();
    // Control stays down while S is pressed and stepped, and is released afterwards. Without it
    // the key would store the board in the list instead of writing the file.
    input.QueueKeyPress(engine::Key::Control);
    editor.PressKey(engine::Key::S);
    input.QueueKeyRelease(engine::Key::Control);
    editor.headless.Step();
    EXPECT_FALSE(editor.log.Contains(LogLevel::Info, "Saved level 1")) << "Ctrl+S only writes";
    EXPECT_FALSE(editor.Tool().HasUnwrittenChanges());
    EXPECT_EQ(engine::Files::Read(editor.content / "levels.txt.bak"), shipped);
    EXPECT_EQ(editor.LevelsFile(), LevelListFile::Text(editor.Levels()));

    // A second world reads the folder from scratch, so the comparison rests on the file and not on
    // the list in memory.
    testing_support::HeadlessWorld fresh;
    std::string error;
    const GameDatabase* reread = ContentLoader::Load(fresh.World(), editor.content, error);
    ASSERT_NE(reread, nullptr) << error;
    EXPECT_EQ(reread->glds, editor.Levels());
}

TEST(MapMakerTool, AWriteTheLoaderWouldRefuseIsRefusedWithItsMessageAndTouchesNothing) {
    Editor editor;
    const std::string shipped = editor.LevelsFile();
    editor.Tool().AddNewLevel();
    editor.Click("Write");
    EXPECT_TRUE(editor.log.Contains(
        LogLevel::Error,
        "levels.txt not written: " + engine::Printable((editor.content / "levels.txt").string()) +
            " line 121: has 0 characters; a board string has 45 (15 slots of 3)"));
    EXPECT_EQ(editor.LevelsFile(), shipped);
    // The list is checked before any file is touched, so a refusal leaves no backup either.
    EXPECT_FALSE(fs::exists(editor.content / "levels.txt.bak"));
    EXPECT_TRUE(editor.Tool().HasUnwrittenChanges());
    const auto& shown = editor.world.FindObjectOfType<ToolLogPanel>()->Lines();
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](const std::string& line) {
                               // Only the start is compared, as the panel wraps long lines and the
                               // path in the message may be cut.
                               return line.rfind("error: levels.txt not written: ", 0) == 0;
                           }),
              shown.end())
        << "on the panel too";

    editor.Levels().pop_back();
    editor.Levels()[0] = "201000000000000000000000000000000000000000000";
    std::string error;
    EXPECT_FALSE(LevelListFile::Write(editor.content, editor.Levels(), error));
    EXPECT_NE(error.find("names line 2, but there are only 2 lines"), std::string::npos) << error;
}

TEST(MapMakerTool, AnInterruptedWriteLeavesLevelsTxtAsItWas) {
    Editor editor;
    const std::string shipped = editor.LevelsFile();
    editor.Levels()[0] = "101000000000000000000000000000000000000000000";
    // levels.txt.bak cannot be replaced while a folder stands in its place.
    fs::create_directory(editor.content / "levels.txt.bak");
    // The backup is made before levels.txt is replaced, so when the backup fails, the level file
    // is not touched.
    EXPECT_FALSE(editor.Tool().Write());
    EXPECT_EQ(editor.LevelsFile(), shipped);
    fs::remove(editor.content / "levels.txt.bak");

    // The link points to a file that does not exist. Writing through it would create that file,
    // which the check after the write would find.
    fs::create_symlink(editor.folder / "elsewhere", editor.content / "levels.txt.bak");
    EXPECT_FALSE(editor.Tool().Write()) << "a link is not written through";
    EXPECT_FALSE(fs::exists(editor.folder / "elsewhere"));
    fs::remove(editor.content / "levels.txt.bak");

    // The new text is renamed into place as the last step, so a failure just before it leaves the
    // old file whole. The switch is global and is turned off again at once, as it would fail later
    // writes too.
    engine::Files::SetFailBeforeRenameForTests(true);
    EXPECT_FALSE(editor.Tool().Write());
    engine::Files::SetFailBeforeRenameForTests(false);
    EXPECT_EQ(editor.LevelsFile(), shipped);
    EXPECT_TRUE(editor.Tool().HasUnwrittenChanges());
    // With the obstacles gone the same edit can be written, so the failed attempts have not lost
    // it.
    EXPECT_TRUE(editor.Tool().Write());
    EXPECT_NE(editor.LevelsFile(), shipped);
}

TEST(MapMakerTool, QuittingWithUnwrittenChangesAsksFirstAndAskedTwiceQuits) {
    Editor editor;
    EXPECT_TRUE(editor.Tool().AskToQuit()) << "nothing to lose";
    editor.PressKey(engine::Key::A);
    // The first request with unwritten changes is turned down and opens the question instead.
    EXPECT_FALSE(editor.Tool().AskToQuit());
    ASSERT_TRUE(editor.Tool().quitPrompt->IsActiveSelf());
    EXPECT_EQ(editor.Tool().quitQuestion->Text(),
              "levels.txt is not written.\nQuit without writing?");
    editor.PressKey(engine::Key::A);
    // 120 shipped levels and the one added before the question opened; the second press of A added
    // nothing.
    EXPECT_EQ(editor.Levels().size(), 121u) << "keys wait while the question is open";
    // AskToQuit only gives the answer. The world has not quit by itself, as the check after the
    // next click shows.
    EXPECT_TRUE(editor.Tool().AskToQuit()) << "asked again: quit";

    // Writing is refused for the empty level, so WRITE & QUIT stays in the editor.
    const engine::SceneObject* write = editor.Tool().writeAndQuit.Get();
    ASSERT_TRUE(editor.ui.Click(*write->GetComponent<engine::Button>()));
    editor.headless.Step(2);
    EXPECT_FALSE(editor.world.HasQuit());
    // Removing the empty level makes the list valid, and the change to the first level leaves
    // something to write. The same button now writes and then quits.
    editor.Levels().pop_back();
    editor.Levels()[0] = "101000000000000000000000000000000000000000000";
    ASSERT_TRUE(editor.ui.Click(*write->GetComponent<engine::Button>()));
    editor.headless.Step(2);
    EXPECT_TRUE(editor.world.HasQuit());
    EXPECT_EQ(editor.LevelsFile(), LevelListFile::Text(editor.Levels()));
}

TEST(MapMakerTool, TheRealModeSwitchPlaysThePickedLevelAndTheEditorButtonComesBack) {
    Editor editor;
    // Changed in the list only and never written, so the level played and shown later must come
    // from memory.
    editor.Levels()[6] = "101000000000000000000000000000000000000000000";
    ASSERT_TRUE(editor.ui.Click(*editor.Tool().realModeToggle));
    editor.headless.Step(2);
    ASSERT_TRUE(editor.Tool().selectLevelRealMode);
    // With the switch on, selecting a level starts the battle scene instead of loading the board.
    // The tool and its pickers are gone after this call.
    editor.Pick(*editor.Tool().levelSelect, 6);
    editor.headless.Step(2);
    EXPECT_EQ(editor.world.ActiveScene().BuildIndex(), scenes::kMainScene);
    EXPECT_EQ(Kelm::SaveLoad::SaveFile().curGameLevel, 6);
    // The streamed message is evaluated only if the expectation fails, so the first entry is not
    // read from an empty list.
    EXPECT_TRUE(editor.log.Messages(LogLevel::Error).empty())
        << editor.log.Messages(LogLevel::Error)[0];
    editor.Click("Back");
    editor.headless.Step(2);
    EXPECT_EQ(editor.world.ActiveScene().BuildIndex(), scenes::kMapMakerToolScene);
    for (const engine::Button* button : editor.world.FindObjectsOfType<engine::Button>())
        EXPECT_NE(button->GetName(), "Back") << "the way back goes with its use";
    EXPECT_TRUE(editor.Tool().HasUnwrittenChanges()) << "the edits stay in the list";
    // The picked level is held in a static field, so the new tool opens on 6 and not on the first
    // level.
    EXPECT_EQ(editor.Tool().currentLevel, 6) << "back on the level played";
    EXPECT_EQ(editor.Board().SerializePositioning(), editor.Levels()[6]);
}

}  // namespace
