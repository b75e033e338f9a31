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
    // Makes the data and config folders when missing and checks that the game can write
    // there; false, with one line on `err` naming the folder and why, when it cannot (a file
    // in the way, a folder under a file, no write permission). Run before any fight.
    static bool PrepareFolders(const AppOptions& options, std::ostream& err);
    // The exit code of a run that ended with `code`: a run that ended well but could not
    // write the player's latest progress says so on `err` and fails.
    static int ExitCode(int code, const AppOptions& options, std::ostream& err);
    // The started world, or nullptr with the content error written to `err`. Frames follow
    // `clock` (the window's real clock), or a fixed-step clock when it is empty.
    static std::unique_ptr<engine::World> Start(const AppOptions& options, std::ostream& err,
                                                std::unique_ptr<engine::Clock> clock = nullptr);
    // The same for a run without a window, on the fixed-step clock: the world knows that nobody
    // draws it, so the work that only serves the picture is left out.
    static std::unique_ptr<engine::World> StartHeadless(const AppOptions& options,
                                                        std::ostream& err);
    // Loads a content folder into a world; on failure writes the error to `err` and returns
    // nullptr, so nothing starts on broken data.
    static GameDatabase* LoadContent(engine::World& world, const std::filesystem::path& folder,
                                     std::ostream& err);
};

}  // namespace app
