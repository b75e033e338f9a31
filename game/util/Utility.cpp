/*
 * Answers small gameplay questions from the current world's services and the system clock, and
 * turns transforms step by step. The random helpers share one source, so each draw moves on the
 * sequence the others see.
 */
#include "game/util/Utility.h"

#include <algorithm>
#include <chrono>

#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/UiSystem.h"

namespace Kelm {
namespace {

engine::Random& Draws() {
    return engine::World::Current().GetService<engine::Random>();
}

}  // namespace

bool Utility::IsPointerOverUIObject() {
    engine::World& world = engine::World::Current();
    return world.GetService<engine::UiSystem>().IsPointerOverUi(
        world.GetService<engine::Input>().PointerPosition());
}

bool Utility::RandWithRate(float rate) {
    // The comparison is strict, so a rate of 0 is never true, even on a draw of exactly 0.
    return Draws().Value() < rate;
}

int Utility::RandInd(int count) {
    return Draws().Range(0, count);
}

std::int32_t Utility::GetUTCTime() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::int32_t>(seconds.count());
}

namespace {
// Cosine of half the angle below which a turn is not worth making.
constexpr float kFacingTolerance = 1.f - 1e-6f;
}  // namespace

bool Utility::LookAtDirection(engine::Transform& trans, const glm::vec3& direction,
                              float rotateSpeed) {
    return LookAtDirection(trans, direction, engine::LookRotation(direction), rotateSpeed);
}

bool Utility::LookAtDirection(engine::Transform& trans, const glm::vec3& direction,
                              const glm::quat& look, float rotateSpeed) {
    // Compares the squared length, so directions shorter than 0.00001 count as none.
    if (glm::dot(direction, direction) < 1e-10f)
        return false;
    const float frameTime = engine::World::Current().GetTime().DeltaTime();
    // A frame of 0.02 s at speed 10 covers 0.2 of the remaining turn. A long frame of 0.5 s would
    // give 5; the clamp makes it land on the target instead of overshooting.
    const float weight = std::clamp(frameTime * rotateSpeed, 0.f, 1.f);
    const glm::quat from = trans.Rotation();
    // A quaternion and its negative are the same rotation, so the sign can be flipped freely; the
    // tolerance test below relies on that flip too.
    glm::quat to = look;
    // The short way round.
    if (glm::dot(from, to) < 0.f)
        to = -to;
    // Already facing that way (within a sixth of a degree): nothing below has to move.
    if (glm::dot(from, to) > kFacingTolerance)
        return false;
    // Blending unit quaternions linearly shortens them, so the result is normalized to stay a pure
    // rotation.
    trans.SetRotation(glm::normalize(glm::lerp(from, to, weight)));
    return true;
}

}  // namespace Kelm
