/*
 * Builds a small game database in memory: each pass of the loop creates one champion and its
 * origin, links them to each other and appends the origin to the database.
 */
#include "app/StandInGameData.h"

#include <string>

#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"

namespace app {

GameDatabase& AddStandInGameData(engine::World& world) {
    auto& database = world.CreateAsset<GameDatabase>("GameDatabase");
    const char* const lines[] = {"Fuzzle", "Tinbolt"};
    for (int index = 0; index < 2; ++index) {
        const std::string name = lines[index];
        // Both assets are created before the links are set, because each refers to the other.
        auto& first = world.CreateAsset<ChampionData>(name + "_1");
        auto& origin = world.CreateAsset<ChampionOrigin>(name);
        // The uid follows the order of the list: "0" for Fuzzle, "1" for Tinbolt.
        origin.uid = std::to_string(index);
        origin.unique_name = name;
        origin.display_name = name;
        origin.init_champion = first;
        origin.upgradeTree = {engine::Ref<ChampionData>(first)};
        first.origin = origin;
        database.championOrigins.push_back(engine::Ref<ChampionOrigin>(origin));
    }
    return database;
}

}  // namespace app
