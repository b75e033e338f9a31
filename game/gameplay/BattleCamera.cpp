#include "game/gameplay/BattleCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/MergeChamp.h"

namespace {

// Half the width of a slot's ground disc: the boards are framed to their rims.
constexpr float kSlotRim = 0.95f;
// How high a champion standing on the far board reaches, with its label: its head stays in view.
constexpr float kStandingHeight = 2.2f;
// Room beside a fighter's feet and above its health bar (for the level label), world units at
// scale 1.
constexpr float kFighterRadius = 0.6f;
constexpr float kAboveBar = 0.45f;

// Along one axis of the view: the camera's offset on that axis and its distance back along
// the view both decide whether a point falls between the two edge slopes `low` and `high`. The
// tightest distance back, and the offset range that it leaves, follow from the extreme points.
struct AxisFit {
    float towardsHigh = -std::numeric_limits<float>::infinity();  // max of (side - high * ahead)
    float towardsLow = std::numeric_limits<float>::infinity();    // min of (side - low * ahead)

    void Add(float side, float ahead, float low, float high) {
        towardsHigh = std::max(towardsHigh, side - high * ahead);
        towardsLow = std::min(towardsLow, side - low * ahead);
    }
    // The camera's position along the view (negative: behind the points) at which the points
    // just fit between the two slopes.
    float Depth(float low, float high) const { return (towardsLow - towardsHigh) / (high - low); }
    // The camera's offset on this axis at `depth` that centres the points between the slopes.
    float Offset(float depth, float low, float high) const {
        return 0.5f * (towardsHigh + high * depth + towardsLow + low * depth);
    }
};

}  // namespace

glm::vec3 BattleCamera::FramingPosition(const std::vector<glm::vec3>& points,
                                        const glm::quat& rotation, float fovDegrees, float aspect,
                                        const ViewBand& band) {
    const glm::vec3 right = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 up = rotation * glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 forward = rotation * glm::vec3(0.f, 0.f, 1.f);
    const float halfHeight = std::tan(glm::radians(fovDegrees) * 0.5f);
    const float halfWidth = halfHeight * aspect;
    const float left = band.left * halfWidth, rightEdge = band.right * halfWidth;
    const float bottom = band.bottom * halfHeight, top = band.top * halfHeight;
    AxisFit across, upwards;
    for (const glm::vec3& point : points) {
        const float ahead = glm::dot(point, forward);
        across.Add(glm::dot(point, right), ahead, left, rightEdge);
        upwards.Add(glm::dot(point, up), ahead, bottom, top);
    }
    // The axis that needs the camera farther back decides; the other is centred.
    const float depth = std::min(across.Depth(left, rightEdge), upwards.Depth(bottom, top));
    return right * across.Offset(depth, left, rightEdge) + up * upwards.Offset(depth, bottom, top) +
           forward * depth;
}

bool BattleCamera::Fighting() const {
    return mode && (mode->IsGameStared() || !mode->allChamps.empty());
}

void BattleCamera::Subject(std::vector<glm::vec3>& points) const {
    points.clear();
    if (!Fighting()) {
        for (const auto& board : {playerBoard, enemyBoard}) {
            if (!board)
                continue;
            const float height = board == enemyBoard ? kStandingHeight : 0.f;
            for (const auto& slot : board->slots) {
                if (!slot)
                    continue;
                const glm::vec3 at = slot->GetTransform().Position();
                for (const glm::vec3 rim :
                     {glm::vec3(-kSlotRim, 0.f, -kSlotRim), glm::vec3(kSlotRim, height, kSlotRim)})
                    points.push_back(at + rim);
            }
        }
        return;
    }
    glm::vec3 low(std::numeric_limits<float>::infinity());
    glm::vec3 high(-std::numeric_limits<float>::infinity());
    for (const auto& fighter : mode->allChamps) {
        if (!fighter || fighter->state == Champion::State::DEAD)
            continue;
        const engine::Transform& body = fighter->GetTransform();
        const float reach = kFighterRadius * body.LossyScale().x;
        const glm::vec3 feet = body.Position();
        const glm::vec3 head = fighter->hpBar ? fighter->hpBar->GetTransform().Position()
                                              : feet + glm::vec3(0.f, 2.f, 0.f);
        for (const glm::vec3 at :
             {feet - glm::vec3(reach, 0.f, reach), feet + glm::vec3(reach, 0.f, reach),
              head + glm::vec3(0.f, kAboveBar * body.LossyScale().y, 0.f)}) {
            points.push_back(at);
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    if (points.empty())
        return;
    // Never closer than the closest field: widen the ground the view takes around the crowd.
    const glm::vec3 centre = 0.5f * (low + high);
    const float half = 0.5f * closestField;
    points.push_back({std::min(low.x, centre.x - half), 0.f, std::min(low.z, centre.z - half)});
    points.push_back({std::max(high.x, centre.x + half), 0.f, std::max(high.z, centre.z + half)});
}

glm::vec3 BattleCamera::Goal() {
    const engine::Transform& pose = GetTransform();
    Subject(subject);
    if (subject.empty() || !camera)
        return pose.Position();
    return FramingPosition(subject, pose.Rotation(), camera->FieldOfView(), camera->Aspect(),
                           Fighting() ? fightBand : boardsBand);
}

void BattleCamera::OnCreate() {
    camera = GetSceneObject().GetComponent<engine::Camera>();
    GetTransform().SetPosition(Goal());
    framedAt = GetWorld().GetTime().FrameCount();
}

void BattleCamera::OnLateFrame() {
    engine::Transform& pose = GetTransform();
    const std::uint64_t frame = GetWorld().GetTime().FrameCount();
    // Back after frames it did not see (the world was not drawn, or it was switched off): the
    // view it kept is stale, so it jumps to where it belongs instead of easing from there.
    const bool caughtUp = frame == framedAt + 1;
    framedAt = frame;
    // Once the fight is over the view stays where the last blow was seen: the survivors dance
    // there, and the result panel soon covers them.
    if (caughtUp && Fighting() && !mode->IsGameStared())
        return;
    const glm::vec3 goal = Goal();
    if (!caughtUp || !Fighting()) {
        pose.SetPosition(goal);
        return;
    }
    // A dolly that eases in: the same share of the way each second, whatever the frame rate.
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    pose.SetPosition(glm::mix(pose.Position(), goal, 1.f - std::exp(-followRate * dt)));
}
