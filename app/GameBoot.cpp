#include "app/GameBoot.h"

#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "engine/World.h"
#include "game/core/ApplicationStart.h"
#include "game/gameplay/ContentLoader.h"
#include "scenes/GameSetup.h"

namespace app {

std::unique_ptr<engine::World> GameBoot::Start(const AppOptions& options, std::ostream& err,
                                               std::unique_ptr<engine::Clock> clock) {
    engine::WorldConfig config;
    config.clock = std::move(clock);
    config.dataDir = options.dataDir;
    config.settingsFile = options.settingsFile;
    auto world = std::make_unique<engine::World>(std::move(config));
    Orvane::ApplicationStart::OnStartBeforeSceneLoad(*world);
    std::string error;
    if (!scenes::SetUpGame(*world, options.contentDir, error)) {
        err << "fuzzbolt: broken content: " << error << "\n";
        return nullptr;
    }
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
