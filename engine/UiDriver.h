#pragma once

#include <functional>

#include "engine/UiSystem.h"

namespace engine {

class Behaviour;

// Clicks widgets for tests and bots: a press and a release at the centre of the widget on
// screen, fed to a pointer sink. Whatever lies on top at that point gets the click, just as
// it would for a player's finger.
class UiDriver {
public:
    using Sink = std::function<void(const PointerSample&)>;

    // Feeds the UI system directly.
    explicit UiDriver(UiSystem& ui);
    // Feeds any sink (the input queue, a recorder).
    explicit UiDriver(Sink sink);

    // Presses and releases at the centre of the widget's object (a button, a graphic, its
    // RectTransform). False, with a warning, when that object has no RectTransform or the
    // centre is off the screen.
    bool Click(const Behaviour& widget);
    // Presses and releases at a screen point.
    void ClickAt(glm::vec2 screenPoint);

private:
    Sink sink_;
};

}  // namespace engine
