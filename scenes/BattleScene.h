#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include <string>

class GPExecutor;
class MergeChamp;
namespace engine {
class ParticleEffect;
class SceneObject;
class World;
}  // namespace engine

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

// The pieces both level scenes are built from:
// Slot pick boxes and the drag surface take the pointer only; champions walk through them.
void SetUpPickLayers(engine::World& world);
// The main camera looking down the field from behind the player's board.
engine::SceneObject& MakeCamera(engine::World& world);
// A champion board of 15 slots on the player's or the enemy's side, each slot with its pick
// box on slotLayer, ground marker, highlight, effects and landing sound.
MergeChamp& MakeBoard(engine::World& world, engine::SceneObject* parent, const std::string& name,
                      bool enemy, int slotLayer);
// A particle effect of a name and duration on a child of parent.
engine::ParticleEffect& MakeEffect(engine::World& world, engine::SceneObject& parent,
                                   const char* name, float seconds);
// The level controller on the object of the scene's gameplay mode.
GPExecutor& MakeController(engine::SceneObject& spine);

}  // namespace scenes
