#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/LevelPower.h"

namespace app {

struct AppOptions;

// How strong a player must be to win a level, measured by the game's own fight and set beside
// the quick estimate of its enemy board and what a player has by then.
struct LevelStrength {
    int level = 0;                // 0-based
    LevelPower estimate;          // of the enemy board
    std::optional<int> needed;    // the weakest board that wins; none when the strongest loses
    int largest = 0;              // the strongest board tried
    int fights = 0;               // fights the search ran
    std::int64_t goldEarned = 0;  // by a player without ads when the level starts
    std::int64_t affordable = 0;  // the strength that gold has bought
};

// Which levels to measure and how.
struct StrengthRun {
    int from = 0;  // 0-based levels, both included
    int to = 0;
    int seeds = 3;    // fights with seeds 1 to seeds for every board tried
    int workers = 1;  // processes fighting at once
    // Enemy boards in place of the level list's, by level: for boards the list cannot hold,
    // such as an empty one.
    std::map<int, std::string> enemyBoards;
    // Told the number of levels measured so far after each one.
    std::function<void(int done)> progress;
    // Asked a few times a second; true stops the run.
    std::function<bool()> stop;
};

// For each level, searches the player's boards of rising strength (StrengthFamily) for the
// weakest that wins with the same headless fight as `fuzzbolt sim` (StrengthSearch, from the
// estimate of the enemy board). Every fight starts from the state of a freshly started world on
// an empty scratch folder (a forked copy of one), as in `sim`, so its outcome is sim's and does
// not depend on which worker fought it or what that worker fought before. The levels must be in the
// content's list. Nullopt, with the reason, when the content does not load or the workers fail.
std::optional<std::vector<LevelStrength>> MeasureStrength(const AppOptions& options,
                                                          const StrengthRun& run,
                                                          std::string& error);

}  // namespace app
