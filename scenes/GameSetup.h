#pragma once

#include <filesystem>
#include <string>

class GameDatabase;
namespace engine {
class World;
}

namespace scenes {

// Loads the game data from a content folder into a world, builds the champion and scenery
// templates from it and registers the game's scenes (none loaded yet). Nullptr, with the
// content's error, when the data is broken.
GameDatabase* SetUpGame(engine::World& world, const std::filesystem::path& content,
                        std::string& error);

}  // namespace scenes
