#pragma once

namespace engine {
class World;
}

namespace scenes {

// The test board of numbered cubes: 15 slots in the champion boards' rows, a drag surface and
// a button that adds a cube of number 1.
void BuildCubeBoardScene(engine::World& world);

}  // namespace scenes
