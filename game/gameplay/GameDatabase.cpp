#include "game/gameplay/GameDatabase.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"

const std::string& GameDatabase::EnemyBoard(int level) const {
    const int last = static_cast<int>(glds.size()) - 1;
    return glds[std::clamp(level, 0, last)];
}

EnvironmentData* GameDatabase::EnvironmentOf(int level) const {
    const int count = static_cast<int>(environments.size());
    return environments[(level / 10) % count].Get();
}

EnvironmentData* GameDatabase::NextEnvironmentOf(int level) const {
    const int count = static_cast<int>(environments.size());
    return environments[((level / 10) % count + 1) % count].Get();
}

const BonusLevelData* GameDatabase::BonusLevelOf(int level) const {
    auto found =
        std::find_if(bonusLevels.begin(), bonusLevels.end(),
                     [&](const BonusLevelData& bonus) { return bonus.gameLevel == level + 1; });
    return found == bonusLevels.end() ? nullptr : &*found;
}

const glm::vec4& GameDatabase::HPColorOf(int team) const {
    return team == 0 ? playerHPColor : enemyHPColor;
}
