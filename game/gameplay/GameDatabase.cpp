#include "game/gameplay/GameDatabase.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"

const std::string& GameDatabase::EnemyBoard(int level) const {
    const int last = static_cast<int>(glds.size()) - 1;
    return glds[std::clamp(level, 0, last)];
}

int GameDatabase::EnvironmentIndex(int level, int count) {
    if (count <= 0)
        return 0;
    return (std::max(level, 0) / levelsPerEnvironment) % count;
}

bool GameDatabase::IsNewEnvironmentLevel(int level) {
    return level > 0 && level % levelsPerEnvironment == 0;
}

EnvironmentData* GameDatabase::EnvironmentOf(int level) const {
    if (environments.empty())
        return nullptr;
    const int count = static_cast<int>(environments.size());
    return environments[static_cast<std::size_t>(EnvironmentIndex(level, count))].Get();
}

EnvironmentData* GameDatabase::NextEnvironmentOf(int level) const {
    if (environments.empty())
        return nullptr;
    const int count = static_cast<int>(environments.size());
    return environments[static_cast<std::size_t>((EnvironmentIndex(level, count) + 1) % count)]
        .Get();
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

std::vector<const engine::Object*> GameDatabase::StartingChampions() const {
    std::vector<const engine::Object*> levelOnes;
    for (const auto& origin : championOrigins)
        if (origin && origin->init_champion)
            levelOnes.push_back(origin->init_champion.Get());
    return levelOnes;
}

const std::string* GameDatabase::ListedEnemyBoard(int level) const {
    if (level < 0 || level >= static_cast<int>(glds.size()))
        return nullptr;
    return &glds[static_cast<std::size_t>(level)];
}
