#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace scenes {

// One fight to run headless: the level, both boards as positioning strings, the seed.
struct FightSetup {
    int level = 0;
    std::string playerBoard = "000000001000000000000000000000000000000000000";
    std::optional<std::string> enemyBoard;  // the level list's entry when not given
    std::uint64_t seed = 1;
    double timeoutGameSeconds = 600;
    // Asked every frame; true stops the fight where it is (reported as a timeout).
    std::function<bool()> stop;
};

// How a fight ended and what the result panel was filled with.
struct FightReport {
    enum class Result { Win, Lose, Timeout };
    Result result = Result::Timeout;
    int level = 0;
    std::uint64_t frames = 0;  // from the start button to the filled result panel
    double gameSeconds = 0;
    std::int64_t damageDealt = 0;
    std::int64_t damageRequired = 0;
    std::int64_t earning = 0;  // the panel's base amount
    int playerSurvivors = 0;
    int enemySurvivors = 0;
};

// Loads the battle scene into a started game world (content, templates and scenes in place),
// sets the save record's level and board, starts the fight the way the start button does and
// steps the world until the result step has filled a panel, or the timeout has passed.
FightReport RunFight(engine::World& world, const FightSetup& setup);

}  // namespace scenes
