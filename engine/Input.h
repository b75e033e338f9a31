#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class World;

// Keys the game and its tools read. The device back key is Escape.
enum class Key {
    Escape,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    S,
    W,
    F1,
    F2,
    F3
};

// Mouse buttons or touches the game tells apart.
enum class PointerButton { Primary, Secondary };

// The state of the pointer and the keys for the current frame. Events fed in (by the window,
// a test or a bot) are applied at the start of the next frame, so "went down this frame" holds
// for exactly one frame. Screen positions are pixels with the origin at the bottom-left.
// A world service: world.GetService<Input>().
class Input {
public:
    explicit Input(World& world);

    // The primary pointer (first mouse button or first touch) went down this frame.
    bool PointerDown(PointerButton button = PointerButton::Primary) const;
    // It went up this frame.
    bool PointerUp(PointerButton button = PointerButton::Primary) const;
    // It is held down.
    bool PointerHeld(PointerButton button = PointerButton::Primary) const;
    // Where the pointer is, in screen pixels.
    glm::vec2 PointerPosition() const;

    // A key went down this frame.
    bool KeyDown(Key key) const;
    // A key went up this frame.
    bool KeyUp(Key key) const;
    // A key is held.
    bool KeyHeld(Key key) const;

    // Feeding: queue an event for the next frame.
    void QueuePointerPress(glm::vec2 position, PointerButton button = PointerButton::Primary);
    void QueuePointerMove(glm::vec2 position);
    void QueuePointerRelease(glm::vec2 position, PointerButton button = PointerButton::Primary);
    void QueueKeyPress(Key key);
    void QueueKeyRelease(Key key);
};

}  // namespace engine
