#pragma once

namespace engine {
class World;
}

namespace scenes {

// Build indices of the game's scenes.
inline constexpr int kLoadingScene = 0;
inline constexpr int kMainScene = 1;          // the battle scene, "Main"
inline constexpr int kBonusScene = 2;         // the bonus (draw mode) level
inline constexpr int kDrawModeToolScene = 3;  // a designer's copy of the bonus scene
inline constexpr int kMapMakerToolScene = 4;  // the level editor
inline constexpr int kCubeBoardScene = 5;     // the test board of numbered cubes

// Registers every scene of the game with the world, in build order.
void RegisterScenes(engine::World& world);

}  // namespace scenes
