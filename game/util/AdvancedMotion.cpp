/*
 * Builds jumps, arcs and a scale pulse by running simple tweens side by side or one after the
 * other. Each function starts its tweens and returns one of them as a handle, so the handle does
 * not cover the whole motion.
 */
#include "game/util/AdvancedMotion.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace Kelm {
namespace {

engine::Tweens& TweensOf() {
    return engine::World::Current().GetService<engine::Tweens>();
}

// Rises to `top` easing out, then on completion falls to `bottom` easing in; returns the rise.
engine::Tween RiseThenFall(engine::Transform& trans, float top, float bottom, float duration) {
    // Easing out up and in down gives the curve of a throw: a quarter of the way through the
    // duration, three quarters of the height is already gained.
    engine::Tween rise =
        TweensOf().MoveYTo(trans, top, duration / 2).SetEase(engine::Ease::QuadOut);
    engine::Transform* moved = &trans;  // the rise dies with the object, so this stays valid
    rise.OnComplete([moved, bottom, duration] {
        TweensOf().MoveYTo(*moved, bottom, duration / 2).SetEase(engine::Ease::QuadIn);
    });
    return rise;
}

}  // namespace

engine::Tween AdvancedMotion::DoParabolaMotion(engine::Transform& trans,
                                               const glm::vec3& destination, float height,
                                               float duration) {
    // Measured from the higher end: from y = 1 to y = 3 with height 2, the top is 5.
    const float top = std::max(trans.Position().y, destination.y) + height;
    RiseThenFall(trans, top, destination.y, duration);
    TweensOf().MoveXTo(trans, destination.x, duration).SetEase(engine::Ease::Linear);
    // Unlike the rise, this tween runs for the full duration.
    return TweensOf().MoveZTo(trans, destination.z, duration).SetEase(engine::Ease::Linear);
}

engine::Tween AdvancedMotion::DoParabolaYMotion(engine::Transform& trans, float height,
                                                float duration) {
    const float ground = trans.Position().y;
    // The returned tween ends at the top, after half the duration.
    return RiseThenFall(trans, ground + height, ground, duration);
}

engine::Tween AdvancedMotion::DoArcMotion(engine::Transform& trans, const glm::vec3& destination,
                                          float duration) {
    TweensOf().MoveXTo(trans, destination.x, duration).SetEase(engine::Ease::QuadOut);
    TweensOf().MoveZTo(trans, destination.z, duration).SetEase(engine::Ease::QuadOut);
    // The opposite easings bend the path: at half time x and z have covered 75% of their way, y
    // only 25%.
    return TweensOf().MoveYTo(trans, destination.y, duration).SetEase(engine::Ease::QuadIn);
}

engine::Tween AdvancedMotion::DoBreath(engine::Transform& trans, const glm::vec3& targetValue,
                                       float duration) {
    // Copied before the swell changes it, so the second half can return to it.
    const glm::vec3 start = trans.LocalScale();
    engine::Tween swell =
        TweensOf().ScaleTo(trans, targetValue, duration / 2).SetEase(engine::Ease::QuadOut);
    engine::Transform* breathing = &trans;
    swell.OnComplete([breathing, start, duration] {
        TweensOf().ScaleTo(*breathing, start, duration / 2).SetEase(engine::Ease::QuadIn);
    });
    return swell;
}

}  // namespace Kelm
