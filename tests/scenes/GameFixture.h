#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/World.h"
#include "game/gameplay/GameDatabase.h"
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
};

}  // namespace scenes_testing
