#pragma once

class GameDatabase;
namespace engine {
class World;
}

namespace app {

// The game data the commands use until the content loader reads it from the content folder:
// the melee and the ranged line, each with only its level-1 champion ("Fuzzle_1",
// "Tinbolt_1"). Enough for everything that only touches the player's progress.
GameDatabase& AddStandInGameData(engine::World& world);

}  // namespace app
