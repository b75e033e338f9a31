#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

class GPMerge;
class MergeChamp;
namespace engine {
class Camera;
}

// A part of the view, in the view's own units (-1 at the left or bottom edge, 1 at the right or
// top), that a framing fills.
struct ViewBand {
    float left = -1.f;
    float right = 1.f;
    float bottom = -1.f;
    float top = 1.f;
};

// The battle scene's camera man, on the main camera. Before the fight it frames both boards,
// the player's filling the lower part of the view and the enemy's above it, between the shop
// below and the level title above. Once the fight starts it dollies smoothly after the living
// fighters, keeping every one of them in view and the crowd filling it, and holds still once the
// fight is over. It only ever moves the camera (the view keeps its tilt and lens); picking
// follows, since it goes through the camera. It serves the picture only: a world nobody draws
// keeps the view where it was made, framing the boards, and aims its presses through that.
class BattleCamera : public engine::Behaviour {
public:
    BattleCamera() { MarkPictureOnly(); }

    // Where a camera turned by `rotation`, with a vertical field of view of `fovDegrees` and
    // this aspect ratio, stands so that every point lies inside `band` and the points touch its
    // edges on the axis that needs the camera farthest back (centred on the other).
    static glm::vec3 FramingPosition(const std::vector<glm::vec3>& points,
                                     const glm::quat& rotation, float fovDegrees, float aspect,
                                     const ViewBand& band);

    // The points the view keeps in sight now: both boards before the fight, the fighters in it;
    // written over `points`.
    void Subject(std::vector<glm::vec3>& points) const;

    engine::Ref<GPMerge> mode;
    engine::Ref<MergeChamp> playerBoard;
    engine::Ref<MergeChamp> enemyBoard;
    // Where the boards sit in the view before the fight: the shop below, the level title above.
    ViewBand boardsBand{-0.96f, 0.96f, -0.36f, 0.8f};
    // Where the fighters sit in the view during the fight (the HUD is away).
    ViewBand fightBand{-0.86f, 0.86f, -0.78f, 0.7f};
    // How quickly the camera closes on where it should be, per second of real time.
    float followRate = 2.2f;
    // The fight is never framed closer than a field this wide and deep around its fighters, so a
    // last duel does not fill the view with two giants.
    float closestField = 5.f;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    // Where the camera should stand for the subject now.
    glm::vec3 Goal();
    bool Fighting() const;

    engine::Ref<engine::Camera> camera;
    std::vector<glm::vec3> subject;  // Goal's points, kept so a frame allocates nothing
    std::uint64_t framedAt = 0;      // the frame count when it last placed the camera
};
