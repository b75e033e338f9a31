#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/GameTutorial.h"
#include "scenes/GameSetup.h"
#include "support/HeadlessWorld.h"

namespace scenes_testing {

// The shipped game data with its templates and the game's scenes, as the game starts.
struct Game {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    GameDatabase* db = nullptr;

    Game() {
        std::string error;
        db = scenes::SetUpGame(world, FUZZBOLT_SOURCE_CONTENT_DIR, error);
        EXPECT_NE(db, nullptr) << error;
    }

    // Stores the four first-run steps of the battle levels as done, as for a player past them.
    void FinishTutorial() {
        for (const std::string_view key : {GameTutorial::kFirstFight, GameTutorial::kFirstBuyUnit,
                                           GameTutorial::kSecondBuyUnit, GameTutorial::kFirstMerge})
            world.Settings().SetInt(key, 1);
    }
};

}  // namespace scenes_testing
