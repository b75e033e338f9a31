#pragma once

#include <glm/glm.hpp>

#include <deque>
#include <vector>

#include "engine/Input.h"

namespace engine {

class World;

// Plays pointer and key input into the Input service for tests and bots, as a timeline of
// frames. Every call appends after what is already scripted, one frame per step:
//
//   Press, MoveTo, Release, and the *AtWorld versions   1 frame
//   Tap, PressKey (down, then up the frame after)       2 frames
//   DragTo, DragToWorld                                 `frames` frames, one move each
//
// With nothing scripted, the first frame of a call is the next frame the world steps: after
// Press(p) and one Step, PointerDown reads true. So PressAtWorld(a); DragToWorld(b, 10);
// ReleaseAtWorld(b) presses in frame 1, moves in frames 2 to 11 and releases in frame 12.
// PendingFrames says how many steps are still scripted; the *AndStep helpers step the world
// until everything has been applied. Screen points are pixels, origin bottom-left; world
// points go through the main camera as they project when the call is made.
//
// Usable as a world service (world.GetService<InputDriver>()), so bots and tools share one
// timeline, or as an object of its own that lives shorter than its world.
class InputDriver {
public:
    explicit InputDriver(World& world);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    // Presses the primary pointer at a screen point (1 frame).
    void Press(glm::vec2 pixels);
    // Moves the pointer to a screen point (1 frame).
    void MoveTo(glm::vec2 pixels);
    // Releases the primary pointer at a screen point (1 frame).
    void Release(glm::vec2 pixels);
    // Presses, then releases in the frame after (2 frames).
    void Tap(glm::vec2 pixels);
    // Moves in equal steps from where the script leaves the pointer to a screen point, one step
    // per frame; fewer than 1 frame counts as 1.
    void DragTo(glm::vec2 pixels, int frames);
    // Presses a key, then releases it in the frame after (2 frames).
    void PressKey(Key key);

    // The world versions, through the main camera. False (error logged, nothing scripted) when
    // there is no main camera or the point is not in front of it.
    bool PressAtWorld(const glm::vec3& world);
    bool DragToWorld(const glm::vec3& world, int frames);
    bool ReleaseAtWorld(const glm::vec3& world);

    // Steps still needed until everything scripted reaches the Input service.
    int PendingFrames() const;
    // Where the pointer will be once the script has played.
    glm::vec2 ScriptedPointerPosition() const;

    // Steps the world until everything scripted and queued has been applied; returns the frames
    // stepped (0, error logged, when called during a frame).
    int StepUntilDone();
    // Tap, then StepUntilDone: the tap's down and up frames have both run on return.
    int TapAndStep(glm::vec2 pixels);
    // PressKey, then StepUntilDone.
    int PressKeyAndStep(Key key);

private:
    enum class ActionKind { Press, Move, Release, KeyPress, KeyRelease };
    struct Action {
        ActionKind kind;
        glm::vec2 position{0.f};
        Key key = Key::Escape;
    };

    // Schedules an action in the next free frame.
    void Append(const Action& action);
    void Send(const Action& action);
    // Hands the next scripted frame to Input; runs at the start of a frame, after Input.
    void FeedNextFrame();
    // The screen point of a world point through the main camera, or false with an error logged.
    bool ToScreen(const glm::vec3& world, const char* call, glm::vec2& pixels) const;

    World& world_;
    Input& input_;
    int hook_ = 0;
    // True once an action went to Input for the coming frame.
    bool comingFrameTaken_ = false;
    // The frames after the coming one, in order.
    std::deque<Action> script_;
};

}  // namespace engine
