#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class GameDatabase;

// Keeps the game data referenced from a scene, so it counts as loaded.
class GRef : public engine::Behaviour {
public:
    engine::Ref<GameDatabase> gameDB;
};
