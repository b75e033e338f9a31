#pragma once

class GPExecutor;
class MergeChamp;
namespace engine {
class World;
}

namespace scenes {

// The battle scene's HUD: a canvas with the level title, the gold panel, the main-menu buttons,
// the environment bar and pictures, the two shop buttons (placing their champions on the
// player's board), the start button (which starts the fight through the level controller), the
// pop-ups (new environment, first merge, rate prompt, bonus offer, advertisement notice) and the
// win and lose panels with their multiplier wheels, all pop-ups hidden until they are called.
void BuildHud(engine::World& world, GPExecutor& executor, MergeChamp& playerBoard);

}  // namespace scenes
