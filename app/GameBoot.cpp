/*
 * Prepares what a command needs before it can run the game: usable folders and a world with its
 * content set up. The commands call PrepareFolders first, then Start, and may pass their result
 * through ExitCode at the end. StartHeadless builds on Start, while LoadContent only fills a world
 * that the caller already has. Failures are written to the given stream and come back as false or
 * nullptr, so the caller picks the exit code.
 */
#include "app/GameBoot.h"

#include <unistd.h>

#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "app/ExitCode.h"
#include "engine/Files.h"
#include "engine/World.h"
#include "game/core/ApplicationStart.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ContentLoader.h"
#include "scenes/GameSetup.h"

namespace app {
namespace {

// Why the game cannot keep its files in `folder`; empty when it can.
std::string FolderProblem(const std::filesystem::path& folder) {
    const engine::Files::Kind kind = engine::Files::KindOf(folder);
    // A missing folder is no problem yet, since the next step makes it. Anything else that is not
    // a folder is reported by its kind.
    if (kind != engine::Files::Kind::Folder && kind != engine::Files::Kind::Missing)
        return std::string("it is ") + std::string(engine::Files::Describe(kind));
    if (!engine::Files::EnsureFolder(folder))
        return "it cannot be made (is a file in the way?)";
    // Creating a file in a folder takes both write and search permission, so both are asked for.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "it is not writable";
    return {};
}

}  // namespace

bool GameBoot::PrepareFolders(const AppOptions& options, std::ostream& err) {
    // Stops at the first folder with a problem. The data folder comes first and may already have
    // been made when the config folder fails.
    for (const std::filesystem::path& folder : {options.dataDir, options.configDir}) {
        const std::string problem = FolderProblem(folder);
        if (!problem.empty()) {
            err << "fuzzbolt: cannot keep the game's files in " << folder.string() << ": "
                << problem << "\n";
            return false;
        }
    }
    return true;
}

int GameBoot::ExitCode(int code, const AppOptions& options, std::ostream& err) {
    // A run that has already failed keeps its own code, so unsaved progress never hides the first
    // failure.
    if (code != kExitOk || !Kelm::SaveLoad::ProgressUnsaved())
        return code;
    err << "fuzzbolt: the latest progress could not be saved to " << options.saveFile.string()
        << " (the log says why)\n";
    return kExitSaveFailed;
}

std::unique_ptr<engine::World> GameBoot::Start(const AppOptions& options, std::ostream& err,
                                               std::unique_ptr<engine::Clock> clock) {
    engine::WorldConfig config;
    config.clock = std::move(clock);
    config.dataDir = options.dataDir;
    config.settingsFile = options.settingsFile;
    auto world = std::make_unique<engine::World>(std::move(config));
    // The hook has to be in place before any scene is loaded, because it acts when scenes unload.
    Orvane::ApplicationStart::OnStartBeforeSceneLoad(*world);
    std::string error;
    if (!scenes::SetUpGame(*world, options.contentDir, error)) {
        err << "fuzzbolt: broken content: " << error << "\n";
        return nullptr;
    }
    return world;
}

std::unique_ptr<engine::World> GameBoot::StartHeadless(const AppOptions& options,
                                                       std::ostream& err) {
    auto world = Start(options, err);
    // A null world is passed on as it is, since Start has already written the error.
    if (world)
        world->SetDrawn(false);
    return world;
}

GameDatabase* GameBoot::LoadContent(engine::World& world, const std::filesystem::path& folder,
                                    std::ostream& err) {
    std::string error;
    GameDatabase* db = ContentLoader::Load(world, folder, error);
    if (!db)
        err << "fuzzbolt: broken content: " << error << "\n";
    return db;
}

}  // namespace app
