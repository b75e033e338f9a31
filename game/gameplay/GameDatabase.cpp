/*
 * Answers per-level lookups for the gameplay modes: enemy board, scenery and bonus record, plus a
 * team's health-bar colour. Levels passed in count from 0.
 */
#include "game/gameplay/GameDatabase.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"

const std::string& GameDatabase::EnemyBoard(int level) const {
    const int last = static_cast<int>(glds.size()) - 1;
    // With 5 boards, level 7 plays entry 4 and level -1 plays entry 0.
    return glds[std::clamp(level, 0, last)];
}

namespace {

// The scenery index of a level; a level below 0 counts as level 0.
std::size_t EnvironmentIndex(int level, std::size_t count) {
    // With 3 sceneries, level 25 gives 2 and level 30 wraps round to 0.
    return (static_cast<std::size_t>(std::max(level, 0)) / 10) % count;
}

}  // namespace

EnvironmentData* GameDatabase::EnvironmentOf(int level) const {
    return environments[EnvironmentIndex(level, environments.size())].Get();
}

EnvironmentData* GameDatabase::NextEnvironmentOf(int level) const {
    // The second modulo wraps the last scenery to the first: of 3, index 2 is followed by 0.
    return environments[(EnvironmentIndex(level, environments.size()) + 1) % environments.size()]
        .Get();
}

const BonusLevelData* GameDatabase::BonusLevelOf(int level) const {
    // Records hold the displayed number, so level 4 matches a gameLevel of 5; among duplicates the
    // first wins.
    auto found =
        std::find_if(bonusLevels.begin(), bonusLevels.end(),
                     [&](const BonusLevelData& bonus) { return bonus.gameLevel == level + 1; });
    return found == bonusLevels.end() ? nullptr : &*found;
}

const glm::vec4& GameDatabase::HPColorOf(int team) const {
    return team == 0 ? playerHPColor : enemyHPColor;
}
