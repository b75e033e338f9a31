/*
 * Turns an animator's state name and time into extra transforms for a figure's root and limbs,
 * computed from sine waves and eased curves. The constructor picks the clip and its times once,
 * and Root and Part only read them, so a pose has to be built again when the animator moves on.
 * Part takes its angles from ArmAngles or LegAngles and hands them to TurnAbout, which keeps the
 * joint in place.
 */
#include "platform/FigurePose.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"

namespace platform {
namespace {

constexpr float kTau = glm::two_pi<float>();

// 0 to 1 and back once per unit of t.
float Wave(float t) {
    // Signed: t = 0.25 gives 1 and t = 0.75 gives -1, so callers that want only upward movement
    // take the absolute value or cut it off at 0.
    return std::sin(kTau * t);
}

// Cubic ease that starts fast and slows into its end: half way in, it has already covered 0.875 of
// the distance. Input outside 0 to 1 is held at the ends.
float EaseOut(float t) {
    const float u = 1.f - std::clamp(t, 0.f, 1.f);
    return 1.f - u * u * u;
}

// A swing that winds up until `peak`, strikes fast to its end, then settles back.
float Swing(float t, float peak) {
    if (t < peak)
        return -EaseOut(t / peak);
    // The strike takes a fixed 0.15 of the clip, so `peak` must stay between 0 and 0.85 to leave
    // time to settle. With a peak of 0.5 the result is -1 at 0.5, +1 at 0.65 and back to 0 at 1.
    const float strike = std::clamp((t - peak) / 0.15f, 0.f, 1.f);
    const float settle = std::clamp((t - peak - 0.15f) / (1.f - peak - 0.15f), 0.f, 1.f);
    return (-1.f + 2.f * EaseOut(strike)) * (1.f - settle);
}

// Turned about y, then z, then x (degrees), about a pivot.
glm::mat4 TurnAbout(const glm::vec3& pivot, const glm::vec3& degrees) {
    glm::mat4 m = glm::eulerAngleYZX(glm::radians(degrees.y), glm::radians(degrees.z),
                                     glm::radians(degrees.x));
    // Choosing the translation as pivot minus the turned pivot makes the pivot map onto itself, so
    // a limb stays attached at its joint.
    m[3] = glm::vec4(pivot - glm::mat3(m) * pivot, 1.f);
    return m;
}

}  // namespace

FigurePose::FigurePose(const engine::Animator& animator, float phase) {
    const std::string& state = animator.CurrentStateName();
    // The phase goes only into the looping clips. Attack, Land and Dead overwrite this with the
    // plain time held at 1, so they start at their first frame and stay on their last.
    time_ = animator.NormalizedTime() + phase;
    const engine::AnimationClip* clip = animator.CurrentClip();
    // Kept free of the phase so that the death fall starts from standing. Without a clip, a length
    // of one second is assumed.
    seconds_ = animator.NormalizedTime() * (clip ? clip->Length() : 1.f);
    if (state.rfind("Attack", 0) == 0) {
        clip_ = Clip::Attack;
        // The last character of the name chooses the swing: "Attack1" gives 1, and whatever lies
        // outside 0 to 2 is clamped into it.
        variant_ = state.empty() ? 0 : std::clamp(state.back() - '0', 0, 2);
        time_ = std::min(animator.NormalizedTime(), 1.f);
    } else if (state == "Walk") {
        clip_ = Clip::Walk;
    } else if (state == "Drag") {
        clip_ = Clip::Drag;
    } else if (state == "Land") {
        clip_ = Clip::Land;
        time_ = std::min(animator.NormalizedTime(), 1.f);
    } else if (state == "Victory") {
        clip_ = Clip::Victory;
    } else if (state == "Dead") {
        clip_ = Clip::Dead;
        time_ = std::min(animator.NormalizedTime(), 1.f);
    }
}

glm::mat4 FigurePose::Root() const {
    glm::vec3 offset{0.f};
    glm::vec3 turn{0.f};
    glm::vec3 scale{1.f};
    switch (clip_) {
        case Clip::Idle:
            offset.y = 0.025f * (0.5f + 0.5f * Wave(time_));
            scale = {1.f + 0.015f * Wave(time_), 1.f - 0.02f * Wave(time_), 1.f};
            break;
        case Clip::Walk:
            // The absolute value gives two bobs per cycle, one for each step, while the sideways
            // roll below swings once.
            offset.y = 0.07f * std::abs(Wave(time_));
            turn.z = 4.f * Wave(time_);
            turn.x = 6.f;
            break;
        case Clip::Attack: {
            // How far the blow is wound up: 1 at time 0.5, and 0 at the start and once the strike
            // has passed its middle. The forward lean is therefore given up while winding up and
            // comes back with the strike.
            const float lunge = std::max(0.f, -Swing(time_, 0.5f));
            turn.x = variant_ == 2 ? 14.f * (1.f - lunge) : 8.f * (1.f - lunge);
            turn.y = variant_ == 1 ? 25.f * Swing(time_, 0.5f) : 0.f;
            // The step forward is held at 0 until the wind-up ends. It begins there without a
            // jump, because 1 - lunge is 0 at that moment.
            offset.z = variant_ == 2 ? 0.15f * (1.f - lunge) * (time_ > 0.5f ? 1.f : 0.f) : 0.f;
            break;
        }
        case Clip::Drag:
            offset.y = 0.35f + 0.05f * Wave(time_);
            // Half speed, so one sway spans two units of time. This joins up smoothly across loops
            // because the looping time is never wrapped.
            turn.z = 6.f * Wave(time_ * 0.5f);
            break;
        case Clip::Land: {
            // Zero at both ends, so the figure enters and leaves the landing at its normal size.
            // At time 0.25 the squash is about 0.53, making it about 0.79 as high and 1.19 as
            // wide.
            const float squash = std::sin(glm::pi<float>() * time_) * (1.f - time_);
            scale = {1.f + 0.35f * squash, 1.f - 0.4f * squash, 1.f + 0.35f * squash};
            break;
        }
        case Clip::Victory:
            offset.y = 0.3f * std::abs(Wave(time_));
            turn.y = 25.f * Wave(time_ * 0.5f);
            break;
        case Clip::Dead: {
            // Measured in clip seconds, so the fall takes 0.6 s whatever the clip's length, then
            // holds. ArmAngles uses the same 0.6 s to keep the arms in step.
            const float fall = EaseOut(std::min(seconds_ / 0.6f, 1.f));
            turn.x = -85.f * fall;
            offset.y = 0.2f * fall;
            scale = glm::vec3(1.f, 1.f - 0.1f * fall, 1.f);
            break;
        }
    }
    // The scale acts first, in the figure's own axes, then the turn about its origin, then the
    // offset, which stays upright however far the figure leans.
    glm::mat4 m = glm::translate(glm::mat4(1.f), offset);
    m = m * TurnAbout(glm::vec3(0.f), turn);
    return glm::scale(m, scale);
}

glm::vec2 FigurePose::ArmAngles(bool right) const {
    const float side = right ? 1.f : -1.f;
    switch (clip_) {
        case Clip::Idle:
            return {4.f * Wave(time_ + (right ? 0.5f : 0.f)), side * 6.f};
        case Clip::Walk:
            // LegAngles uses the opposite sign, so each arm swings against the leg on its own
            // side: at time 0.25 the right arm is at 35 degrees and the right leg at -40.
            return {35.f * Wave(time_) * side, side * 8.f};
        case Clip::Attack: {
            // Peaks at 0.45 where Root uses 0.5, so the arm leads the body into the blow. The chop
            // goes from -70 degrees to -160 wound up, then to 20 at the end of the strike.
            const float swing = Swing(time_, 0.45f);
            if (!right)
                return {-20.f, -20.f};
            if (variant_ == 0)
                return {-70.f + 90.f * swing, 10.f};  // overhead chop
            if (variant_ == 1)
                return {-80.f, 40.f - 70.f * swing};  // side sweep
            return {-90.f - 20.f * swing, 5.f};       // thrust
        }
        case Clip::Drag:
            return {-150.f + 10.f * Wave(time_ + (right ? 0.f : 0.5f)), side * 25.f};
        case Clip::Land:
            return {0.f, side * 30.f * (1.f - time_)};
        case Clip::Victory:
            return {-160.f + 25.f * Wave(time_ * 2.f + (right ? 0.f : 0.5f)), side * 20.f};
        case Clip::Dead:
            return {-40.f * std::min(seconds_ / 0.6f, 1.f), side * 50.f};
    }
    return {0.f, 0.f};
}

glm::vec2 FigurePose::LegAngles(bool right) const {
    const float side = right ? 1.f : -1.f;
    switch (clip_) {
        case Clip::Walk:
            return {-40.f * Wave(time_) * side, 0.f};
        case Clip::Drag:
            return {20.f * Wave(time_ + (right ? 0.f : 0.5f)), side * 8.f};
        case Clip::Victory:
            // Cutting off the negative half leaves each leg still for half a cycle, and the
            // half-cycle shift makes the two kick in turn.
            return {-15.f * std::max(0.f, Wave(time_ + (right ? 0.f : 0.5f))), side * 10.f};
        case Clip::Attack:
            return {variant_ == 2 ? (right ? 20.f : -25.f) : 0.f, 0.f};
        default:
            return {0.f, 0.f};
    }
}

FigurePose::Limb FigurePose::LimbOf(std::string_view name) {
    if (name == "Arm_L")
        return Limb::ArmLeft;
    if (name == "Arm_R")
        return Limb::ArmRight;
    if (name == "Leg_L")
        return Limb::LegLeft;
    if (name == "Leg_R")
        return Limb::LegRight;
    if (name == "Head")
        return Limb::Head;
    return Limb::None;
}

glm::mat4 FigurePose::Part(Limb limb, float length) const {
    // Half the length above the part's origin, which takes the part to be centred on it: a length
    // of 0.4 puts the pivot at 0.2. The head uses the negated point, its base.
    const glm::vec3 top{0.f, 0.5f * length, 0.f};
    switch (limb) {
        case Limb::ArmLeft:
        case Limb::ArmRight: {
            const glm::vec2 angles = ArmAngles(limb == Limb::ArmRight);
            return TurnAbout(top, {angles.x, 0.f, angles.y});
        }
        case Limb::LegLeft:
        case Limb::LegRight: {
            const glm::vec2 angles = LegAngles(limb == Limb::LegRight);
            return TurnAbout(top, {angles.x, 0.f, angles.y});
        }
        case Limb::Head: {
            const float nod = clip_ == Clip::Idle      ? 3.f * Wave(time_ * 0.5f)
                              : clip_ == Clip::Victory ? 10.f * Wave(time_ * 2.f)
                                                       : 0.f;
            const float tilt = clip_ == Clip::Victory ? 12.f * Wave(time_) : 0.f;
            return TurnAbout(-top, {nod, 0.f, tilt});
        }
        case Limb::None:
            break;
    }
    return glm::mat4(1.f);
}

}  // namespace platform
