#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

class GameDatabase;
namespace engine {
class Clock;
class World;
}  // namespace engine

namespace app {

struct AppOptions;

// Sets up a world the way the game starts: folders from the options, the start hook that
// resets message routing on every scene unload, the game data with its champion templates, and
// the game's scenes (none loaded yet).
class GameBoot {
public:
    // The started world, or nullptr with the content error written to `err`. Frames follow
    // `clock` (the window's real clock), or a fixed-step clock when it is empty.
    static std::unique_ptr<engine::World> Start(const AppOptions& options, std::ostream& err,
                                                std::unique_ptr<engine::Clock> clock = nullptr);
    // Loads a content folder into a world; on failure writes the error to `err` and returns
    // nullptr, so nothing starts on broken data.
    static GameDatabase* LoadContent(engine::World& world, const std::filesystem::path& folder,
                                     std::ostream& err);
};

}  // namespace app
