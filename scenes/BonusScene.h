#pragma once

#include <string>

#include "engine/Template.h"

class GameDatabase;
class MergeDraw;
struct DrawBoardLook;
namespace engine {
class World;
}

namespace scenes {

// Active slots of the bonus levels' enemy layout: the middle of the row facing the player.
inline constexpr int kBonusEnemySlots[] = {11, 12, 13};

// A draw board on the player's side: a draw board and a champion board (its drag handling off)
// over the same 15 slots, the slots outside the look's active ones switched off, and the path
// line.
engine::Template<MergeDraw> DrawBoardTemplate(const DrawBoardLook& look, const std::string& name);
// The enemy layout of the bonus levels: a draw board on the enemy's side that takes no input.
engine::Template<MergeDraw> EnemyLayoutTemplate();
// Gives every bonus record of the game data its draw-board template.
void AssignDrawBoardTemplates(GameDatabase& database);

// Lays out the bonus scene: camera, the draw battle mode with its boards to come, the level
// controller, the tutorial and the bonus HUD.
void BuildBonusScene(engine::World& world);
// The designer's copy of the bonus scene with the draw-mode tool: a selector over the draw
// boards with its PLAY button, and a toggle for the path line.
void BuildDrawModeToolScene(engine::World& world);

}  // namespace scenes
