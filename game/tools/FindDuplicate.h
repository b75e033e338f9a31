#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "game/tools/DuplicateReport.h"

class GameDatabase;

// The level list's duplicate report and strength estimate, for any scene that holds the game
// data, outside the level editor.
class FindDuplicate : public engine::Behaviour {
public:
    // Logs every board that two or more levels share, with their 0-based indices, then the
    // number of distinct boards.
    void LogDuplicate();
    // Logs the strength estimate of every level, numbered from 1 as the player sees it.
    void EstimatePower();

    engine::Ref<GameDatabase> gameDB;
    DuplicateReport::Map dup;  // the last report's boards and their levels
};
