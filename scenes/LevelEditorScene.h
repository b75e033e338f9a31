#pragma once

namespace engine {
class World;
}

namespace scenes {

// The level editor's scene: the editing board (hover highlighting on, the enemy's side seen
// from the player's), the level picker with its switch that plays the picked level instead,
// the melee and ranged pickers, the buttons of the list's operations, the status line, the log
// panel and the question asked before unwritten changes are dropped.
void BuildLevelEditorScene(engine::World& world);

}  // namespace scenes
