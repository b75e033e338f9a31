#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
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
    Control,  // either Ctrl key
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    E,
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
//
// Events are applied in the order they were queued. A press and a release of one button in the
// same frame both show that frame (down and up read true, held reads false after). A second
// press of a button that already went down this frame, or a second release of one that already
// went up, waits with everything queued after it for the next frame, so two quick taps read as
// two. A press of a held button or a release of a free one changes nothing (key repeat).
class Input {
public:
    explicit Input(World& world);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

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
    // Takes this frame's press and release of a key: KeyDown and KeyUp read false for the rest
    // of the frame, so a full-screen layer that answers the key keeps it from what lies below.
    void TakeKey(Key key);

    // Feeding: queue an event for the next frame.
    void QueuePointerPress(glm::vec2 position, PointerButton button = PointerButton::Primary);
    void QueuePointerMove(glm::vec2 position);
    void QueuePointerRelease(glm::vec2 position, PointerButton button = PointerButton::Primary);
    void QueueKeyPress(Key key);
    void QueueKeyRelease(Key key);

    // Where the pointer will be once every queued event has been applied.
    glm::vec2 PendingPointerPosition() const;
    // How many queued events wait to be applied.
    std::size_t QueuedEventCount() const { return queue_.size(); }

private:
    enum class EventKind { PointerPress, PointerMove, PointerRelease, KeyPress, KeyRelease };
    struct QueuedEvent {
        EventKind kind;
        glm::vec2 position{0.f};
        std::size_t index = 0;  // button or key
    };
    // One frame's view of a button or key.
    struct Switch {
        bool down = false;
        bool up = false;
        bool held = false;
    };
    static constexpr std::size_t kButtonCount = 2;
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::F3) + 1;

    void BeginFrame();
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const QueuedEvent& event);
    static bool Press(Switch& state);
    static bool Release(Switch& state);
    const Switch* ButtonState(PointerButton button) const;
    const Switch* KeyState(Key key) const;

    std::vector<QueuedEvent> queue_;
    std::array<Switch, kButtonCount> buttons_{};
    std::array<Switch, kKeyCount> keys_{};
    glm::vec2 position_{0.f};
};

}  // namespace engine
