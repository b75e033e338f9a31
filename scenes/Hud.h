#pragma once

class GPExecutor;
namespace engine {
class World;
}

namespace scenes {

// The battle scene's HUD: a canvas with the level title, the gold panel, the buy-button group,
// the start button (which starts the fight through the level controller), the environment
// pictures and pop-ups, and the win and lose panels, both hidden until the fight's result.
void BuildHud(engine::World& world, GPExecutor& executor);

}  // namespace scenes
