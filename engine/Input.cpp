/*
 * Turns queued events into per-frame switches for buttons and keys. The Queue methods check the
 * index and append; BeginFrame clears the down and up flags, then applies events from the front
 * until Press or Release refuses one. The readers look only at the switches, so a queued event
 * stays invisible to them until BeginFrame has applied it.
 */
#include "engine/Input.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {

std::size_t ButtonIndex(PointerButton button) {
    return static_cast<std::size_t>(button);
}
std::size_t KeyIndex(Key key) {
    return static_cast<std::size_t>(key);
}

}  // namespace

Input::Input(World& world) {
    world.AddFrameHook(FramePhase::Begin, [this] { BeginFrame(); });
}

bool Input::PointerDown(PointerButton button) const {
    // An unknown button gives null here and so reads as not pressed.
    const Switch* state = ButtonState(button);
    return state && state->down;
}

bool Input::PointerUp(PointerButton button) const {
    const Switch* state = ButtonState(button);
    return state && state->up;
}

bool Input::PointerHeld(PointerButton button) const {
    const Switch* state = ButtonState(button);
    return state && state->held;
}

glm::vec2 Input::PointerPosition() const {
    return position_;
}

bool Input::KeyDown(Key key) const {
    const Switch* state = KeyState(key);
    return state && state->down;
}

bool Input::KeyUp(Key key) const {
    const Switch* state = KeyState(key);
    return state && state->up;
}

bool Input::KeyHeld(Key key) const {
    const Switch* state = KeyState(key);
    return state && state->held;
}

void Input::TakeKey(Key key) {
    if (KeyIndex(key) >= kKeyCount)
        return;
    // Leaves held alone, so KeyHeld still answers and a later release still counts as one.
    keys_[KeyIndex(key)].down = false;
    keys_[KeyIndex(key)].up = false;
}

void Input::QueuePointerPress(glm::vec2 position, PointerButton button) {
    // Apply indexes the arrays without a check, so a bad index has to be stopped before it is
    // queued.
    if (!ButtonState(button)) {
        Log::WarningF("Input: pointer press of unknown button {} ignored", ButtonIndex(button));
        return;
    }
    queue_.push_back({EventKind::PointerPress, position, ButtonIndex(button)});
}

void Input::QueuePointerMove(glm::vec2 position) {
    queue_.push_back({EventKind::PointerMove, position, 0});
}

void Input::QueuePointerRelease(glm::vec2 position, PointerButton button) {
    if (!ButtonState(button)) {
        Log::WarningF("Input: pointer release of unknown button {} ignored", ButtonIndex(button));
        return;
    }
    queue_.push_back({EventKind::PointerRelease, position, ButtonIndex(button)});
}

void Input::QueueKeyPress(Key key) {
    if (!KeyState(key)) {
        Log::WarningF("Input: press of unknown key {} ignored", KeyIndex(key));
        return;
    }
    queue_.push_back({EventKind::KeyPress, {}, KeyIndex(key)});
}

void Input::QueueKeyRelease(Key key) {
    if (!KeyState(key)) {
        Log::WarningF("Input: release of unknown key {} ignored", KeyIndex(key));
        return;
    }
    queue_.push_back({EventKind::KeyRelease, {}, KeyIndex(key)});
}

glm::vec2 Input::PendingPointerPosition() const {
    // The newest pointer event decides, as each one sets the position when applied. Key events are
    // skipped because their position is just a zero filler.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (it->kind != EventKind::KeyPress && it->kind != EventKind::KeyRelease)
            return it->position;
    return position_;
}

void Input::BeginFrame() {
    for (Switch& state : buttons_)
        state.down = state.up = false;
    for (Switch& state : keys_)
        state.down = state.up = false;
    std::size_t applied = 0;
    // Stops at the first refusal to keep the order. With press, release, press queued on a free
    // button, two are applied and the third waits. The flags are clear at the start, so the first
    // event is always accepted and the queue cannot stall.
    while (applied < queue_.size() && Apply(queue_[applied]))
        ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::Apply(const QueuedEvent& event) {
    switch (event.kind) {
        case EventKind::PointerPress:
            // The position changes only once the press is accepted, so a waiting press does not
            // move the pointer a frame early.
            if (!Press(buttons_[event.index]))
                return false;
            position_ = event.position;
            return true;
        case EventKind::PointerRelease:
            if (!Release(buttons_[event.index]))
                return false;
            position_ = event.position;
            return true;
        case EventKind::PointerMove:
            position_ = event.position;
            return true;
        case EventKind::KeyPress:
            return Press(keys_[event.index]);
        case EventKind::KeyRelease:
            return Release(keys_[event.index]);
    }
    return true;
}

bool Input::Press(Switch& state) {
    // Tested before held, so a press after this frame's press and release waits. A repeat right
    // behind the first press waits too, then changes nothing next frame because held is set.
    if (state.down)
        return false;
    if (!state.held)
        state.down = state.held = true;
    return true;
}

bool Input::Release(Switch& state) {
    if (state.up)
        return false;
    // Releasing a free switch counts as applied without setting up, so it leaves the queue.
    if (state.held) {
        state.up = true;
        state.held = false;
    }
    return true;
}

const Input::Switch* Input::ButtonState(PointerButton button) const {
    const std::size_t index = ButtonIndex(button);
    // A negative value cast to the enum wraps to a huge index, so one comparison covers both ends.
    return index < buttons_.size() ? &buttons_[index] : nullptr;
}

const Input::Switch* Input::KeyState(Key key) const {
    const std::size_t index = KeyIndex(key);
    return index < keys_.size() ? &keys_[index] : nullptr;
}

}  // namespace engine
