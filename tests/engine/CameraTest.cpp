/*
 * Checks the screen service and the camera that projects onto it. Screen size sets the aspect
 * ratio, so the tests resize the screen and then compare world points, pixels, rays and renderer
 * matrices with one another. The same posed cameras serve several tests, so that agreement is
 * shown for moved, rolled and parented cameras as well as for one at the origin. The rest covers
 * refused settings, change notices and the choice of the main camera.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

class CameraTest : public ::testing::Test {
protected:
    // Adds the camera to a new root object. Cameras are marked main unless the caller says
    // otherwise, and creation order matters to the test of Camera::Main.
    Camera& MakeCamera(const std::string& name, bool isMain = true) {
        Camera& camera = world.CreateObject(name).AddComponent<Camera>();
        camera.SetMain(isMain);
        return camera;
    }

    HeadlessWorld headless;
    // Relies on headless being declared above it, as screen relies on world.
    World& world = headless.World();
    Screen& screen = world.GetService<Screen>();
};

// --- Screen ---

TEST_F(CameraTest, ScreenStartsAsAnUprightPhone) {
    EXPECT_EQ(screen.Size(), glm::ivec2(1080, 1920));
    EXPECT_EQ(screen.Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(screen.Dpi(), 160);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
}

TEST_F(CameraTest, ScreenChangesAreAnnouncedOnceAndBadValuesRefused) {
    int changes = 0;
    screen.Changed.AddListener([&] { ++changes; });

    EXPECT_TRUE(screen.SetSize(1080, 1920));
    EXPECT_EQ(changes, 0) << "same size";
    EXPECT_TRUE(screen.SetSize(2400, 1080));
    EXPECT_EQ(screen.Orientation(), ScreenOrientation::Landscape);
    // Already landscape at 2400x1080, so this announces nothing. The next call swaps width and
    // height to 1080x2400 and counts as one change.
    screen.SetOrientation(ScreenOrientation::Landscape);
    screen.SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(screen.Size(), glm::ivec2(1080, 2400));
    EXPECT_TRUE(screen.SetDpi(320));
    // The three changes are the new size, the turn to portrait and the new dpi.
    EXPECT_EQ(changes, 3);

    EXPECT_FALSE(screen.SetSize(0, 100));
    EXPECT_FALSE(screen.SetSize(100, -1));
    EXPECT_FALSE(screen.SetDpi(0));
    // NaN compares false with everything, so a plain check for values at or below zero would let
    // it through.
    EXPECT_FALSE(screen.SetDpi(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(screen.Size(), glm::ivec2(1080, 2400));
    EXPECT_EQ(screen.Dpi(), 320);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Warning, "Screen: size 0x100 refused"));
}

TEST_F(CameraTest, SafeAreaIsClippedToTheScreenAndRefusedWhenNothingIsLeft) {
    int changes = 0;
    screen.Changed.AddListener([&] { ++changes; });

    EXPECT_TRUE(screen.SetSafeArea({0, 90, 1080, 1740}));
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 90, 1080, 1740}));
    EXPECT_EQ(changes, 1);
    // The area starts at 90, so on a screen 1600 high its height is cut from 1740 to 1510. The
    // resize and the cut are announced together as one change.
    screen.SetSize(1080, 1600);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 90, 1080, 1510}));

    // Starts at x 1200, past the 1080 pixel width, so clipping leaves nothing. The refusal keeps
    // the former area instead of an empty one.
    EXPECT_FALSE(screen.SetSafeArea({1200, 0, 50, 50}));
    EXPECT_FALSE(screen.SetSafeArea({0, 0, 0, 1600}));
    EXPECT_FALSE(screen.SetSafeArea({0, 0, std::numeric_limits<float>::infinity(), 100}));
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 90, 1080, 1510}));
    EXPECT_EQ(changes, 2);

    screen.ResetSafeArea();
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 1080, 1600}));
    EXPECT_EQ(changes, 3);
}

// --- Projection ---

struct EdgeCase {
    // Applied before projecting, since the aspect ratio comes from the screen.
    glm::ivec2 screenSize;
    float fieldOfView;
    // A point at unit depth, in tangents of half the vertical field of view (x also times the
    // aspect), and the screen fraction it must land on.
    glm::vec2 tangents;
    // Measured from the lower left corner: a point above the view axis has a y fraction over 0.5.
    glm::vec2 fraction;
};

TEST_F(CameraTest, VerticalFieldOfViewAndScreenAspectSpanTheScreen) {
    // A fraction is 0.5 plus half the tangent: in the last case 0.2 gives 0.6 across and -0.6
    // gives 0.2 up.
    const std::vector<EdgeCase> cases = {
        {{1080, 1920}, 60, {0, 0}, {0.5f, 0.5f}},
        {{1080, 1920}, 60, {0, 1}, {0.5f, 1}},
        {{1080, 1920}, 60, {0, -1}, {0.5f, 0}},
        {{1080, 1920}, 60, {1, 0}, {1, 0.5f}},
        {{1080, 1920}, 60, {-1, 0}, {0, 0.5f}},
        {{1080, 1920}, 60, {0.5f, 0.5f}, {0.75f, 0.75f}},
        {{1920, 1080}, 90, {1, 1}, {1, 1}},
        {{1920, 1080}, 90, {-0.5f, 0}, {0.25f, 0.5f}},
        {{1920, 1080}, 30, {0.2f, -0.6f}, {0.6f, 0.2f}},
    };
    Camera& camera = MakeCamera("eye");
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screenSize.x << "x" << c.screenSize.y << " fov " << c.fieldOfView
                     << " at " << c.tangents.x << "," << c.tangents.y);
        screen.SetSize(c.screenSize.x, c.screenSize.y);
        camera.SetFieldOfView(c.fieldOfView);
        // At 90 degrees this is tan(45), or 1. On 1920x1080 the tangents 1, 1 then give the point
        // (14.2, 8, 8), which lands on the corner at 1920, 1080.
        const float halfHeight = std::tan(glm::radians(c.fieldOfView) / 2);
        const float aspect = float(c.screenSize.x) / float(c.screenSize.y);
        // The depth scales x and y as well, so it cancels out of the pixel position and comes back
        // just in z.
        const float depth = 8;
        const glm::vec3 point(c.tangents.x * halfHeight * aspect * depth,
                              c.tangents.y * halfHeight * depth, depth);
        const glm::vec3 screenPoint = camera.WorldToScreenPoint(point);
        const glm::vec2 expected = c.fraction * glm::vec2(c.screenSize);
        EXPECT_NEAR(screenPoint.x, expected.x, 0.01f);
        EXPECT_NEAR(screenPoint.y, expected.y, 0.01f);
        EXPECT_NEAR(screenPoint.z, depth, 1e-4f);
    }
}

// Poses the camera three ways: at the origin, looking down at a board, and as the rolled child
// of a turned, moved and scaled parent.
std::vector<Camera*> PosedCameras(World& world) {
    // Pointers into the world's components, valid as long as the world keeps those objects.
    std::vector<Camera*> cameras;
    cameras.push_back(&world.CreateObject("plain").AddComponent<Camera>());

    SceneObject& board = world.CreateObject("board view");
    board.GetTransform().SetPosition({0, 12, -9});
    // Comes after the position is set, because the direction to the target depends on where the
    // camera stands.
    board.GetTransform().LookAt({0, 0, 2});
    cameras.push_back(&board.AddComponent<Camera>());

    SceneObject& rig = world.CreateObject("rig");
    rig.GetTransform().SetPosition({5, 1, 3});
    rig.GetTransform().SetEulerAngles({0, 90, 0});
    rig.GetTransform().SetLocalScale(glm::vec3(2));
    SceneObject& head = world.CreateObject("head", rig);
    // The rig's scale of 2 doubles this offset, which puts the head at (5, 3, 3) in the world.
    head.GetTransform().SetLocalPosition({0, 1, 0});
    head.GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(20, -30, 15))));
    cameras.push_back(&head.AddComponent<Camera>());
    return cameras;
}

TEST_F(CameraTest, ScreenPointsSurviveTheRoundTripThroughARay) {
    const std::vector<glm::vec2> fractions = {{0.5f, 0.5f}, {0, 0},       {1, 1},
                                              {0, 1},       {0.1f, 0.9f}, {0.93f, 0.27f}};
    // Distance 0 is the ray's origin, which lies on the near plane and so still has a positive
    // depth.
    const std::vector<float> distances = {0, 7, 480};
    const std::vector<Camera*> cameras = PosedCameras(world);
    for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1920, 1080)}) {
        screen.SetSize(size.x, size.y);
        for (Camera* camera : cameras)
            for (glm::vec2 fraction : fractions)
                for (float distance : distances) {
                    SCOPED_TRACE(::testing::Message()
                                 << camera->GetName() << " " << size.x << "x" << size.y << " at "
                                 << fraction.x << "," << fraction.y << " distance " << distance);
                    const glm::vec2 pixels = fraction * glm::vec2(size);
                    // The ray is turned back into pixels at several distances: each point on it
                    // must project to the pixel it came from.
                    const Ray ray = camera->ScreenPointToRay(pixels);
                    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
                    const glm::vec3 back = camera->WorldToScreenPoint(ray.At(distance));
                    EXPECT_NEAR(back.x, pixels.x, 0.02f);
                    EXPECT_NEAR(back.y, pixels.y, 0.02f);
                    EXPECT_GT(back.z, 0);
                }
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndTheCentreRayLooksForward) {
    for (Camera* camera : PosedCameras(world)) {
        SCOPED_TRACE(camera->GetName());
        const Transform& transform = camera->GetTransform();
        const Ray centre = camera->ScreenPointToRay(glm::vec2(screen.Size()) / 2.f);
        // Both are unit vectors, so a tiny distance between them means the same direction.
        EXPECT_LT(glm::distance(centre.direction, transform.Forward()), 1e-5f);
        const Ray corner = camera->ScreenPointToRay({0, 0});
        // The dot product takes the depth along forward. The plain distance to a corner of the
        // near plane would be larger than NearClip.
        EXPECT_NEAR(glm::dot(corner.origin - transform.Position(), transform.Forward()),
                    camera->NearClip(), 1e-4f);
    }
}

TEST_F(CameraTest, DepthIsTheDistanceAlongForwardAndNegativeBehind) {
    Camera& camera = MakeCamera("eye");
    camera.GetTransform().SetPosition({0, 0, 10});
    // The camera now looks down the negative z axis from z 10, so depth is 10 minus the point's z:
    // z 4 gives 6 and z 20 gives -10.
    camera.GetTransform().LookAt({0, 0, 0});
    struct Case {
        glm::vec3 point;
        float depth;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, 10},
                                           {{3, -2, 4}, 6},
                                           {{0, 0, 20}, -10},
                                           {{-1, 5, 11}, -1},
                                           {{4, 4, 10}, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        const glm::vec3 screenPoint = camera.WorldToScreenPoint(c.point);
        EXPECT_NEAR(screenPoint.z, c.depth, 1e-4f);
        // At depth 0 a bare perspective divide would give infinity or NaN, so x and y must stay
        // finite even there.
        EXPECT_TRUE(std::isfinite(screenPoint.x) && std::isfinite(screenPoint.y));
    }
}

TEST_F(CameraTest, RendererMatricesShowWhatPickingSees) {
    // The first point lies on the view axis, and the last, 8 up at depth 1, far outside a 60
    // degree view.
    const std::vector<glm::vec3> points = {{0, 0, 2}, {1.5f, -0.5f, 4}, {-6, 3, 30}, {2, 8, 1}};
    for (Camera* camera : PosedCameras(world)) {
        SCOPED_TRACE(camera->GetName());
        // The view matrix is applied first, taking world space to camera space, and the projection
        // second.
        const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        const Transform& transform = camera->GetTransform();
        for (const glm::vec3& local : points) {
            // The same view-relative points for every pose: in front, inside or outside the view.
            const glm::vec3 point = transform.Position() + transform.Rotation() * local;
            const glm::vec4 clip = viewProjection * glm::vec4(point, 1);
            // Dividing by w gives -1 to 1 across the view, which is moved to 0 to 1 and scaled to
            // pixels: 0 lands on 540 of 1080.
            const glm::vec2 pixels =
                (glm::vec2(clip) / clip.w + 1.f) * 0.5f * glm::vec2(screen.Size());
            const glm::vec3 picked = camera->WorldToScreenPoint(point);
            // Points far outside the view land thousands of pixels out; allow for float rounding.
            EXPECT_NEAR(pixels.x, picked.x, 0.05f + 1e-5f * std::abs(picked.x));
            EXPECT_NEAR(pixels.y, picked.y, 0.05f + 1e-5f * std::abs(picked.y));
            // The projection leaves the forward depth in w, the same value that picking returns as
            // z.
            EXPECT_NEAR(clip.w, picked.z, 1e-4f);
        }
        // Depth after the divide runs from -1 on the near plane to 1 on the far plane, the OpenGL
        // convention.
        const auto depthAt = [&](float distance) {
            const glm::vec4 clip =
                viewProjection *
                glm::vec4(transform.Position() + transform.Forward() * distance, 1);
            return clip.z / clip.w;
        };
        EXPECT_NEAR(depthAt(camera->NearClip()), -1, 1e-4f);
        EXPECT_NEAR(depthAt(camera->FarClip()), 1, 1e-3f);
    }
}

TEST_F(CameraTest, SettingsOutsideTheirRangeAreRefused) {
    Camera& camera = MakeCamera("eye");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Both ends, 0 and 180, are excluded: the tangent of half the angle would be zero or without
    // bound.
    for (float degrees : {0.f, 180.f, -5.f, nan, inf})
        EXPECT_FALSE(camera.SetFieldOfView(degrees)) << degrees;
    EXPECT_EQ(camera.FieldOfView(), 60);
    struct Planes {
        float nearClip, farClip;
    };
    // The near plane must be above zero, the far plane beyond it, and both finite. Equal planes
    // are refused because the projection divides by their difference.
    for (Planes planes :
         std::vector<Planes>{{0, 10}, {-1, 10}, {5, 5}, {5, 1}, {0.1f, inf}, {nan, 10}})
        EXPECT_FALSE(camera.SetClipPlanes(planes.nearClip, planes.farClip))
            << planes.nearClip << " to " << planes.farClip;
    // After all the refusals both planes still hold their defaults, so a bad pair is not applied
    // in part.
    EXPECT_EQ(camera.NearClip(), 0.3f);
    EXPECT_EQ(camera.FarClip(), 1000);
    EXPECT_TRUE(
        headless.LogLines().Contains(LogLevel::Warning, "Camera eye: clip planes 5 to 1 refused"));
    EXPECT_TRUE(camera.SetClipPlanes(0.01f, 50));
    EXPECT_EQ(camera.FarClip(), 50);
}

// --- The main camera ---

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    // Each camera down to the hidden one fails a single condition: the main mark, its own enabled
    // state, its object's active state, or an active parent.
    MakeCamera("not main", false);
    MakeCamera("disabled").SetEnabled(false);
    MakeCamera("inactive").GetSceneObject().SetActive(false);
    SceneObject& hiddenParent = world.CreateObject("hidden parent");
    world.CreateObject("under hidden", hiddenParent).AddComponent<Camera>().SetMain(true);
    hiddenParent.SetActive(false);
    Camera& first = MakeCamera("first");
    Camera& second = MakeCamera("second");

    // Both candidates qualify here, and the one created earlier wins.
    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);
    // The destroyed camera is passed over at once, without a step of the world in between.
    second.GetSceneObject().Destroy();
    EXPECT_EQ(Camera::Main(world), nullptr);
    // Reactivating the parent is enough to make the child's camera eligible again; nothing on the
    // child itself has changed.
    hiddenParent.SetActive(true);
    ASSERT_NE(Camera::Main(world), nullptr);
    EXPECT_EQ(Camera::Main(world)->GetName(), "under hidden");
}

}  // namespace
}  // namespace engine
