#pragma once

namespace engine {
class World;
}

namespace scenes {

// Seconds the loading bar takes to fill, unless the game data's "timeLoading" says otherwise.
inline constexpr float kTimeLoading = 2.5f;

// Lays out the loading scene, the first the game shows: the scenery of the player's level
// behind the game's title and the loading bar, and the start-up sequence with the services it
// brings up, on objects that outlive the scene.
void BuildLoadingScene(engine::World& world);
// Switches the loaded loading scene's advertising steps off, and with them every advertisement
// of the run (`play --no-ads`); before its first frame. Does nothing on another scene.
void SwitchOffAdvertising(engine::World& world);

}  // namespace scenes
