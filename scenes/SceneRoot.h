#pragma once

namespace engine {
class World;
}

namespace scenes {

// The root every game scene starts with: it turns the back key into closing the top-most
// pop-up, and with none open it shows the small "Quit game?" prompt, whose confirm quits the
// game as closing the window does.
void BuildSceneRoot(engine::World& world);

}  // namespace scenes
