/*
 * Turns scripted calls into one Input event per world frame. Append sends an action straight to
 * Input when the coming frame is free and otherwise queues it in script_; the hook at the start of
 * a frame then hands over one queued action for the frame after. Both paths keep comingFrameTaken_
 * in step, so script_ holds actions only while that flag is set. World points pass through
 * ToScreen first, and StepUntilDone drives the world until script and Input queue are empty, its
 * step limit is reached or the world quits.
 */
#include "engine/InputDriver.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

InputDriver::InputDriver(World& world) : world_(world), input_(world.GetService<Input>()) {
    // Input exists first, so its hook applies the coming frame before this one feeds the next.
    hook_ = world.AddFrameHook(FramePhase::Begin, [this] { FeedNextFrame(); });
}

InputDriver::~InputDriver() {
    // The hook captures this, so it must go before the object does, while the world is still
    // alive.
    world_.RemoveFrameHook(hook_);
}

void InputDriver::Press(glm::vec2 pixels) {
    Append({ActionKind::Press, pixels});
}

void InputDriver::MoveTo(glm::vec2 pixels) {
    Append({ActionKind::Move, pixels});
}

void InputDriver::Release(glm::vec2 pixels) {
    Append({ActionKind::Release, pixels});
}

void InputDriver::Tap(glm::vec2 pixels) {
    Press(pixels);
    Release(pixels);
}

void InputDriver::DragTo(glm::vec2 pixels, int frames) {
    const int steps = frames < 1 ? 1 : frames;
    // Read once before anything is appended, since each queued move would shift the answer. From
    // (0, 0) to (100, 0) in 4 frames, the moves go to x = 25, 50, 75 and then exactly 100.
    const glm::vec2 start = ScriptedPointerPosition();
    for (int step = 1; step < steps; ++step)
        MoveTo(glm::mix(start, pixels, static_cast<float>(step) / static_cast<float>(steps)));
    MoveTo(pixels);
}

void InputDriver::PressKey(Key key) {
    Append({ActionKind::KeyPress, {}, key});
    Append({ActionKind::KeyRelease, {}, key});
}

bool InputDriver::PressAtWorld(const glm::vec3& world) {
    glm::vec2 pixels;
    if (!ToScreen(world, "PressAtWorld", pixels))
        return false;
    Press(pixels);
    return true;
}

bool InputDriver::DragToWorld(const glm::vec3& world, int frames) {
    glm::vec2 pixels;
    if (!ToScreen(world, "DragToWorld", pixels))
        return false;
    DragTo(pixels, frames);
    return true;
}

bool InputDriver::ReleaseAtWorld(const glm::vec3& world) {
    glm::vec2 pixels;
    if (!ToScreen(world, "ReleaseAtWorld", pixels))
        return false;
    Release(pixels);
    return true;
}

int InputDriver::PendingFrames() const {
    // After a Tap on an idle driver this is 2: the press is already with Input, the release waits
    // in script_.
    return static_cast<int>(script_.size()) + (comingFrameTaken_ ? 1 : 0);
}

glm::vec2 InputDriver::ScriptedPointerPosition() const {
    // Searches back from the newest action and skips keys, which carry only a default position.
    // Pointer actions already sent have left script_, so Input answers for those.
    for (auto it = script_.rbegin(); it != script_.rend(); ++it)
        if (it->kind != ActionKind::KeyPress && it->kind != ActionKind::KeyRelease)
            return it->position;
    return input_.PendingPointerPosition();
}

int InputDriver::StepUntilDone() {
    if (world_.InFrame()) {
        Log::Error("InputDriver: cannot step the world from inside a frame");
        return 0;
    }
    // Every frame applies at least one queued event and the script adds at most one, so this
    // bounds the wait even when something else keeps feeding Input.
    const std::size_t limit = input_.QueuedEventCount() + script_.size() + 1;
    int stepped = 0;
    // A quit ends the wait early, and actions may then remain scripted.
    while ((PendingFrames() > 0 || input_.QueuedEventCount() > 0) &&
           static_cast<std::size_t>(stepped) < limit && !world_.HasQuit()) {
        world_.Step();
        ++stepped;
    }
    return stepped;
}

int InputDriver::TapAndStep(glm::vec2 pixels) {
    Tap(pixels);
    return StepUntilDone();
}

int InputDriver::PressKeyAndStep(Key key) {
    PressKey(key);
    return StepUntilDone();
}

void InputDriver::Append(const Action& action) {
    if (comingFrameTaken_ || !script_.empty()) {
        script_.push_back(action);
        return;
    }
    Send(action);
    comingFrameTaken_ = true;
}

void InputDriver::Send(const Action& action) {
    switch (action.kind) {
        case ActionKind::Press:
            input_.QueuePointerPress(action.position);
            return;
        case ActionKind::Move:
            input_.QueuePointerMove(action.position);
            return;
        case ActionKind::Release:
            input_.QueuePointerRelease(action.position);
            return;
        case ActionKind::KeyPress:
            input_.QueueKeyPress(action.key);
            return;
        case ActionKind::KeyRelease:
            input_.QueueKeyRelease(action.key);
            return;
    }
}

void InputDriver::FeedNextFrame() {
    comingFrameTaken_ = false;
    if (script_.empty())
        return;
    Send(script_.front());
    script_.pop_front();
    comingFrameTaken_ = true;
}

bool InputDriver::ToScreen(const glm::vec3& world, const char* call, glm::vec2& pixels) const {
    const Camera* camera = Camera::Main(world_);
    if (!camera) {
        Log::ErrorF("InputDriver: {} needs a main camera", call);
        return false;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // Only depth is tested, so a point in front of the camera but outside the view still passes.
    // On failure pixels is left unset, so callers return before reading it.
    if (screen.z <= 0) {
        Log::ErrorF("InputDriver: {} point is behind the main camera", call);
        return false;
    }
    pixels = glm::vec2(screen);
    return true;
}

}  // namespace engine
