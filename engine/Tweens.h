#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace engine {

class Transform;
class World;

// The world's tweens: values animated from a start to an end over a duration with an ease.
//
//   auto& tweens = world.GetService<engine::Tweens>();
//   tweens.ScaleTo(popup.GetTransform(), glm::vec3(1.f), 0.3f).SetEase(engine::Ease::BackOut);
//   tweens.DelayedCall(2.f, [] { LoadNextLevel(); }).SetUpdateInRealTime();
//
// Every playing tween and sequence is stepped once a frame in FramePhase::AfterFrame (after
// every OnFrame, before routines and OnLateFrame), in the order they were made. A tween made
// before that step in a frame has its first update in the same frame; one made during the step
// (from a tween callback) has it in the next frame. Transform tweens are bound to the
// transform's scene object and die with it. Main thread only.
class Tweens {
public:
    explicit Tweens(World& world);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Moves a transform to a world position.
    Tween MoveTo(Transform& transform, const glm::vec3& position, float duration);
    // Moves a transform to a position relative to its parent.
    Tween MoveLocalTo(Transform& transform, const glm::vec3& localPosition, float duration);
    // Moves one world axis of a transform, leaving the others free for other tweens (a hop is
    // y up and down over x and z moving straight).
    Tween MoveXTo(Transform& transform, float x, float duration);
    Tween MoveYTo(Transform& transform, float y, float duration);
    Tween MoveZTo(Transform& transform, float z, float duration);
    // Scales a transform (its local scale).
    Tween ScaleTo(Transform& transform, const glm::vec3& scale, float duration);
    // Turns a transform to a world rotation along the shortest arc.
    Tween RotateTo(Transform& transform, const glm::quat& rotation, float duration);
    // Animates any float through a getter (read once, at the start) and a setter. Bind it to the
    // object that owns the value with SetTarget, so it stops when that object goes. An empty
    // getter or setter gives an empty handle and an error line.
    Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
    // Calls an action after some seconds (game time unless switched to real time); Kill(true)
    // calls it at once, Kill() cancels it.
    Tween DelayedCall(float seconds, std::function<void()> action);
    // Starts an empty sequence to append to; it plays from the next step on.
    Sequence CreateSequence();

    // Tweens and sequences playing on their own (members of a sequence not counted).
    std::size_t PlayingCount() const;

private:
    Tween Add(std::unique_ptr<detail::TweenTrack> track, float duration);
    Tween AddBound(std::unique_ptr<detail::TweenTrack> track, float duration, Transform& transform);
    void Update();

    World& world_;
    int hook_ = 0;
    std::vector<std::shared_ptr<detail::Playable>> playing_;  // in order of making
};

}  // namespace engine
