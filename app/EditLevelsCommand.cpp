/*
 * Runs the level editor in a window on a chosen content folder. Run settles the folders first,
 * then starts the world, the SDL session and the window, and a failure at one stage returns before
 * the next begins. The editor tool receives its folder through static members, which are set
 * before its scene loads. At the end the world is torn down before the window, and the session
 * goes last.
 */
#include "app/EditLevelsCommand.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <memory>
#include <ostream>

#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "app/ScratchFolder.h"
#include "app/WholeNumberOption.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/tools/LevelListFile.h"
#include "game/tools/MapMakerTool.h"
#include "game/ui/GameTutorial.h"
#include "platform/GameLoop.h"
#include "platform/GameWindow.h"
#include "platform/SdlSession.h"
#include "scenes/SceneList.h"

namespace app {

void EditLevelsCommand::AddOptions(CLI::App& subcommand) {
    AddWholeNumberOption(subcommand, "--frames", frames_, 1, std::numeric_limits<int>::max(),
                         "Draw this many frames, then close the editor (asking nothing)")
        ->type_name("N");
    subcommand.add_option("--screenshot", screenshot_, "Write the last frame to FILE.png")
        ->type_name("FILE.png");
}

std::filesystem::path EditLevelsCommand::EditedFolder(const AppOptions& options,
                                                      const std::filesystem::path& sourceContent) {
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // folder, and the choice falls back to options.contentDir.
    std::error_code ec;
    if (options.contentDirGiven || sourceContent.empty() ||
        !std::filesystem::is_directory(sourceContent, ec))
        return options.contentDir;
    return sourceContent;
}

int EditLevelsCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // The caller's options are const, so the changed folders live in this copy. The steps below
    // must use it, or they would work on a different folder from the one reported to the user.
    AppOptions edited = options;
    edited.contentDir = EditedFolder(options, FUZZBOLT_SOURCE_CONTENT_DIR);
    const std::string problem = LevelListFile::WriteProblem(edited.contentDir);
    if (!problem.empty()) {
        err << "fuzzbolt: edit-levels: levels.txt could not be written: " << problem
            << "; copy the content folder somewhere writable and pass --content COPY\n";
        return kExitUsageError;
    }
    // Playing a level from the editor must not move the player's own save.
    ScratchFolder scratch;
    if (!options.dataDirGiven) {
        if (scratch.Path().empty()) {
            err << "fuzzbolt: edit-levels: cannot make a temporary data folder\n";
            return kExitUsageError;
        }
        // Isolate is given the copy rather than the original options, so that it starts from the
        // content folder chosen above.
        edited = scratch.Isolate(edited);
    }
    if (!GameBoot::PrepareFolders(edited, err))
        return kExitUsageError;
    // Declared before the world so that it is destroyed after it on every return path, although it
    // is filled only once the content has loaded.
    std::unique_ptr<platform::SdlSession> session;
    std::unique_ptr<engine::World> world =
        GameBoot::Start(edited, err, std::make_unique<engine::RealClock>());
    if (!world)
        return kExitBrokenContent;
    out << "Editing " << (edited.contentDir / "levels.txt").string() << "\n";
    // A level played from the editor is played as by a player past the first-run tutorial.
    for (const std::string_view key : {GameTutorial::kFirstFight, GameTutorial::kFirstBuyUnit,
                                       GameTutorial::kSecondBuyUnit, GameTutorial::kFirstMerge})
        world->Settings().SetInt(key, 1);

    std::string error;
    session = platform::SdlSession::Start(error);
    std::unique_ptr<platform::GameWindow> window;
    // Without a session the window stays null, so the one check below covers both failures, and
    // error holds the text of the one that happened.
    if (session)
        window = platform::GameWindow::Open(platform::WindowOptions{}, error);
    if (!window) {
        err << "fuzzbolt: edit-levels: no display to open the window on (" << error
            << "); set DISPLAY\n";
        return kExitUsageError;
    }
    // The tool reads these statics instead of taking arguments, so they have to be set before
    // LoadScene. Resetting the other two keeps values from an earlier run in the same process out
    // of this one.
    MapMakerTool::contentFolder = edited.contentDir;
    MapMakerTool::writtenLevels.reset();
    MapMakerTool::pickedLevel = 0;
    window->ApplyScreen(*world);
    world->LoadScene(scenes::kMapMakerToolScene);

    platform::GameLoop loop(*world, *window);
    platform::LoopOptions run;
    run.frames = frames_;
    run.screenshot = screenshot_;
    // When the current scenes hold no MapMakerTool there is nothing to ask and closing is allowed;
    // otherwise the tool's answer decides. The lambda refers to the local world pointer, so it may
    // run only while loop.Run is active.
    run.allowQuit = [&world] {
        MapMakerTool* tool = world->FindObjectOfType<MapMakerTool>();
        return !tool || tool->AskToQuit();
    };
    const bool written = loop.Run(run, error);
    // Left to the order of declaration, the window would be destroyed first. The explicit resets
    // let the world go while its window still exists.
    world.reset();
    window.reset();
    if (!written) {
        err << "fuzzbolt: edit-levels: --screenshot: " << error << "\n";
        return kExitUsageError;
    }
    return kExitOk;
}

}  // namespace app
