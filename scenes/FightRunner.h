#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // Report as soon as a side is empty, without the four seconds of dancing before the result
    // panel: the outcome and the damage are known then, frames and game seconds count up to
    // that pass, and the earning stays 0.
    bool outcomeOnly = false;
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
    int mergedLevel = 0;  // a bonus level's merged champion; 0 in a battle
};

// One bonus level to run headless: the record's index, the path as slot indices in drawing
// order (the longest path of the board when empty), the seed.
struct BonusSetup {
    int bonus = 0;
    std::vector<int> path;
    std::uint64_t seed = 1;
    double timeoutGameSeconds = 600;
    // Asked every frame; true stops the fight where it is (reported as a timeout).
    std::function<bool()> stop;
};

// Loads the battle scene into a started game world (content, templates and scenes in place),
// sets the save record's level and board, starts the fight the way the start button does and
// steps the world until the result step has filled a panel, or the timeout has passed.
FightReport RunFight(engine::World& world, const FightSetup& setup);
// Loads the bonus scene at the level after which the record is offered, with the record's
// board, draws the path through the game's input and follows the fight that starts on its own
// to its result. Nullopt, with the reason, for a record that does not exist or a path that is
// not a chain of neighbouring occupied slots.
std::optional<FightReport> RunBonusFight(engine::World& world, const BonusSetup& setup,
                                         std::string& error);

}  // namespace scenes
