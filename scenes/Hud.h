#pragma once

class GPExecutor;
class GPMerge;
class GameTutorial;
class GPMergeDraw;
class MergeChamp;
class UIManager;
namespace engine {
class World;
}

namespace scenes {

// The battle scene's HUD: a canvas with the level title, the gold panel, the main-menu buttons,
// the environment bar and pictures, the two shop buttons (placing their champions on the
// player's board), the start button (which starts the fight through the level controller), the
// pop-ups (new environment, first merge, rate prompt, bonus offer, advertisement notice) and the
// win and lose panels with their multiplier wheels, all pop-ups hidden until they are called.
UIManager& BuildHud(engine::World& world, GPExecutor& executor, MergeChamp& playerBoard);

// Wires the battle mode's events to the HUD, as an editor would: the scenery pictures and pop-up,
// the HUD's own set-up, the level title and the shop at the level's start, the main menu going
// away at the fight's start, and the result panels or the bonus offer at its end.
void WireHud(GPMerge& mode, UIManager& hud);

// The first-run tutorial of the battle scene on the HUD's canvas: the dim cover, the free
// tutorial buy buttons, the pulsing hand over them and the drag and merge hands over the board.
GameTutorial& BuildTutorial(engine::World& world, UIManager& hud, GPMerge& mode);
// The bonus scene's HUD: the title, the gold, the environment pictures, a line that tells the
// player to draw (gone once the fight starts), the win and lose panels and the advertisement
// notice. No shop and no start button: the fight starts on its own after the merge.
UIManager& BuildBonusHud(engine::World& world, GPExecutor& executor, GPMergeDraw& mode);

}  // namespace scenes
