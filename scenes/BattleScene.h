#pragma once

#include <cstdint>

#include <glm/glm.hpp>

class MergeChamp;
namespace engine {
class World;
}

namespace scenes {

// Physics layers of the battle scene.
inline constexpr int kPlayerSlotLayer = 8;
inline constexpr int kDragPlaneLayer = 9;
inline constexpr int kEnemySlotLayer = 10;

// Where slot i of a board stands: three rows of five, row 0 nearest the middle of the field.
glm::vec3 SlotPosition(bool enemy, int index);

// Lays out the battle scene: camera, the player's and the enemy's boards with their slots, the
// drag surface, and the level controller with the scene's gameplay mode.
void BuildBattleScene(engine::World& world);
// Lays out the bonus level's scene around its level controller.
void BuildBonusScene(engine::World& world);

}  // namespace scenes
