#pragma once

class GameDatabase;

namespace scenes {

// Gives every champion level of the game data its template, built from its line's look and the
// level's own scale and tint: the model hierarchy with named body parts, its animator, the body
// capsule, the health bar, the level label and the outline shell.
void AssignChampionTemplates(GameDatabase& database);

}  // namespace scenes
