#pragma once

#include <glm/glm.hpp>

#include <string>

class UICardSlot;
namespace engine {
class Button;
class Image;
class SceneObject;
class TextLabel;
class World;
}  // namespace engine

// The pieces the game's UI is built from, as an editor's widget library would offer them. Sizes
// and places are in canvas units (1080 x 1920 reference), from the parent's bottom-left.
namespace scenes::ui {

inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kGoldText{1.f, 0.84f, 0.3f, 1.f};
inline constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.6f};
inline constexpr glm::vec4 kPanel{0.14f, 0.16f, 0.28f, 1.f};
inline constexpr glm::vec4 kPlate{0.1f, 0.11f, 0.2f, 0.85f};
inline constexpr glm::vec4 kGreen{0.3f, 0.76f, 0.36f, 1.f};
inline constexpr glm::vec4 kBlue{0.26f, 0.52f, 0.92f, 1.f};
inline constexpr glm::vec4 kOrange{0.96f, 0.6f, 0.2f, 1.f};
inline constexpr glm::vec4 kGrey{0.42f, 0.44f, 0.52f, 1.f};

// A widget object placed by its centre in its UI parent's units.
engine::SceneObject& Widget(engine::World& world, engine::SceneObject& parent,
                            const std::string& name, glm::vec2 centre, glm::vec2 size);
// An object that covers its whole parent.
engine::SceneObject& FullCover(engine::World& world, engine::SceneObject& parent,
                               const std::string& name);
// A picture that lets presses through to what lies below it.
engine::Image& Picture(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       glm::vec2 centre, glm::vec2 size, const std::string& sprite,
                       glm::vec4 color = kWhite);
// A text that lets presses through.
engine::TextLabel& Label(engine::World& world, engine::SceneObject& parent, const std::string& name,
                         glm::vec2 centre, glm::vec2 size, const std::string& text, float fontSize,
                         glm::vec4 color = kWhite);
// A button drawn as a coloured plate with a caption (none when empty).
engine::Button& ButtonWidget(engine::World& world, engine::SceneObject& parent,
                             const std::string& name, glm::vec2 centre, glm::vec2 size,
                             glm::vec4 color, const std::string& caption = "",
                             float fontSize = 52.f);

// A pop-up: a dimmed cover over the safe area of the screen that swallows presses, holding a
// panel at its centre. The cover is what opens and closes; it starts closed.
struct Popup {
    engine::SceneObject* root;
    engine::SceneObject* panel;
    engine::TextLabel* title;
};
Popup MakePopup(engine::World& world, engine::SceneObject& canvas, const std::string& name,
                glm::vec2 panelSize, const std::string& title);
// Makes a pop-up closable: the back key or its close button (optional) close it, with its show
// and hide clips.
void Closable(const Popup& popup, engine::Button* closeButton);
// A button on a pop-up's panel that closes the pop-up.
engine::Button& CloseButton(engine::World& world, const Popup& popup, const std::string& name,
                            glm::vec2 centre, const std::string& caption);

// The click and the light haptic of every button under a canvas, built so far.
void ButtonSounds(engine::World& world, engine::SceneObject& canvas);

// A champion card: frame, name, picture, health and damage, and the lock frame.
UICardSlot& Card(engine::World& world, engine::SceneObject& parent, const std::string& name,
                 glm::vec2 centre, float scale);

}  // namespace scenes::ui
