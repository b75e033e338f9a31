#pragma once

class GPExecutor;
class GPMergeDraw;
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
// The bonus scene's HUD: the title, the gold, the environment pictures, a line that tells the
// player to draw (gone once the fight starts), the win and lose panels and the advertisement
// notice. No shop and no start button: the fight starts on its own after the merge.
void BuildBonusHud(engine::World& world, GPExecutor& executor, GPMergeDraw& mode);

}  // namespace scenes
