#pragma once

class GameDatabase;

namespace scenes {

// Gives every scenery of the game data its template: the ground, a sky backdrop and the props.
void AssignSceneryTemplates(GameDatabase& database);

}  // namespace scenes
