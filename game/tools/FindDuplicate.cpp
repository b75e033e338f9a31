/*
 * Passes the game data's level list to the duplicate report and the strength estimate, or logs a
 * warning when no game data is set.
 */
#include "game/tools/FindDuplicate.h"

#include "engine/Log.h"
#include "game/gameplay/GameDatabase.h"
#include "game/tools/LevelPower.h"

void FindDuplicate::LogDuplicate() {
    if (!gameDB) {
        engine::Log::Warning("FindDuplicate has no game data to report on");
        return;
    }
    DuplicateReport::Log(gameDB->glds, dup);
}

void FindDuplicate::EstimatePower() {
    if (!gameDB) {
        engine::Log::Warning("FindDuplicate has no game data to estimate");
        return;
    }
    const std::vector<std::string>& glds = gameDB->glds;
    // List index 0 is logged as level 1.
    for (std::size_t i = 0; i < glds.size(); ++i)
        engine::Log::Info(LevelPower::Estimate(glds[i]).Line(static_cast<int>(i) + 1));
}
