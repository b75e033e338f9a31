#pragma once

class UIManager;
namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace scenes {

// The settings and pause panel, opened by the HUD's settings button: the sound and vibration
// switches and the resume button. Opening pauses the game, closing resumes it.
void SettingsPanel(engine::World& world, engine::SceneObject& canvas, UIManager& hud);
// The card collection, opened by the HUD's cards button: a tab per champion line and a card
// per level of the longest line.
void CardsPanel(engine::World& world, engine::SceneObject& canvas, UIManager& hud);

}  // namespace scenes
