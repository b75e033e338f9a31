/*
 * Exercises ray queries, shape separation, character movement and contact reports in a headless
 * world. The fixture's helpers place named colliders so that results can be checked by name, and
 * ContactLog turns what its object hears into lines in a shared list. Queries and moves are called
 * directly and answer at once, whereas an overlap is noticed in a world step, so contact tests
 * change the scene, step and then read the lines. Several tests compare a kept or shortened result
 * with one worked out in full.
 */
#include "engine/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/CharacterMover.h"
#include "engine/Collider.h"
#include "engine/ContactListener.h"
#include "engine/RigidBody.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;
using Lines = std::vector<std::string>;

// Writes every contact its object hears as "self what other".
class ContactLog : public Behaviour, public ContactListener {
public:
    // The lines are held by reference and must outlive the behaviour, which can still hear exits
    // during teardown.
    explicit ContactLog(Lines& lines) : lines_(lines) {}

    void OnTriggerEnter(Collider& other) override { Note("trigger+", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger-", other); }
    void OnCollisionEnter(const Collision& collision) override {
        Note("collision+", *collision.other);
        // The text lines carry names only, so the normal is kept apart. It is that of the latest
        // enter; exits leave it alone.
        lastNormal = collision.normal;
    }
    void OnCollisionExit(const Collision& collision) override {
        Note("collision-", *collision.other);
    }

    glm::vec3 lastNormal{0.f};

private:
    // With the log on "zone" and "crate" coming in, this gives "zone trigger+ crate".
    void Note(const char* what, const Collider& other) {
        lines_.push_back(GetName() + " " + what + " " + other.GetName());
    }
    Lines& lines_;
};

// Switches the other collider off as soon as it starts to overlap.
class Bouncer : public Behaviour, public ContactListener {
public:
    // Acts inside the callback, while the contact is still being handed to the other listeners.
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

// Compares the distance between the two points with the tolerance, not each component by itself. A
// value that is not a number fails the comparison and so never matches.
MATCHER_P2(Near, expected, tolerance, "") {
    return glm::distance(arg, expected) <= tolerance;
}

class PhysicsTest : public ::testing::Test {
protected:
    Lines lines;  // outlives the world, whose teardown still reports exits
    HeadlessWorld headless;

    World& GetWorld() { return headless.World(); }
    Physics& GetPhysics() { return GetWorld().GetService<Physics>(); }

    SceneObject& Place(const std::string& name, const glm::vec3& position) {
        SceneObject& object = GetWorld().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // The size is the full edge length: a unit box placed at y = 3 reaches from 2.5 to 3.5.
    BoxCollider& Box(const std::string& name, const glm::vec3& position,
                     const glm::vec3& size = glm::vec3(1.f)) {
        auto& box = Place(name, position).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& Sphere(const std::string& name, const glm::vec3& position,
                           float radius = 0.5f) {
        auto& sphere = Place(name, position).AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    CharacterMover& Mover(const std::string& name, const glm::vec3& position) {
        return Place(name, position).AddComponent<CharacterMover>();
    }
    // The log goes on the collider's own object, so its lines begin with the name given to the
    // collider.
    void Listen(Collider& collider) { collider.GetSceneObject().AddComponent<ContactLog>(lines); }
    Lines LinesOf(const std::string& name) const {
        Lines own;
        for (const auto& line : lines)
            if (line.starts_with(name + " "))
                own.push_back(line);
        return own;
    }
};

// Starts at y = 10 and points straight down, so a hit distance is 10 less the height of the
// surface: a top at 3.5 gives 6.5.
const Ray kDownFromAbove{{0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}};

// --- Ray queries ---

TEST_F(PhysicsTest, RaycastFindsTheNearestCollider) {
    // The farther box is made first, so the nearest hit cannot simply be the first collider in
    // creation order.
    Box("far", {0.f, 0.f, 0.f});
    Box("near", {0.f, 3.f, 0.f});
    const auto hit = GetPhysics().Raycast(kDownFromAbove, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetName(), "near");
    EXPECT_FLOAT_EQ(hit->distance, 6.5f);
    EXPECT_THAT(hit->point, Near(glm::vec3(0.f, 3.5f, 0.f), 1e-5f));
    EXPECT_THAT(hit->normal, Near(glm::vec3(0.f, 1.f, 0.f), 1e-5f));

    // The list comes sorted by distance, nearest first.
    const auto all = GetPhysics().RaycastAll(kDownFromAbove, 100.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetName(), "near");
    EXPECT_EQ(all[1].collider->GetName(), "far");
    // The nearest face is 6.5 away, so a limit of 6.4 must find nothing.
    EXPECT_FALSE(GetPhysics().Raycast(kDownFromAbove, 6.4f));
}

TEST_F(PhysicsTest, RaycastPassesCollidersThatDoNotTakePart) {
    struct Case {
        const char* name;
        void (*switchOff)(BoxCollider&);
    };
    const Case cases[] = {
        {"disabled", [](BoxCollider& c) { c.SetEnabled(false); }},
        {"object inactive", [](BoxCollider& c) { c.GetSceneObject().SetActive(false); }},
        {"parent inactive",
         [](BoxCollider& c) {
             SceneObject& parent = c.GetWorld().CreateObject("parent");
             c.GetSceneObject().SetParent(&parent);
             // Switched off after the blocker has been put below it, so the blocker goes inactive
             // through its parent alone.
             parent.SetActive(false);
         }},
        {"object being destroyed", [](BoxCollider& c) { c.GetSceneObject().Destroy(); }},
    };
    // Lies under every blocker with its top at 0.5, and is what the ray has to find once the
    // blocker stops taking part.
    Box("floor", {0.f, 0.f, 0.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& blocker = Box("blocker", {0.f, 3.f, 0.f});
        c.switchOff(blocker);
        const auto hit = GetPhysics().Raycast(kDownFromAbove, 100.f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->GetName(), "floor");
        // Asking the collider directly gives no hit either, although this bypasses the search
        // through the world.
        EXPECT_FALSE(blocker.Raycast(kDownFromAbove, 100.f));
        // Enough to keep this blocker out of the next case without a step, as the last case shows.
        // There, it is a second request for the same object.
        blocker.GetSceneObject().Destroy();
    }
}

TEST_F(PhysicsTest, RaycastFiltersByLayerMaskAndTriggers) {
    BoxCollider& slot = Box("slot", {0.f, 0.f, 0.f});
    slot.SetLayer(8);
    BoxCollider& zone = Box("zone", {0.f, 3.f, 0.f});
    zone.SetTrigger(true);
    zone.SetLayer(2);

    struct Case {
        std::uint32_t mask;
        bool hitTriggers;
        const char* expected;  // nullptr: nothing
    };
    // The zone lies above the slot, so it wins whenever the mask and the trigger flag admit it.
    // With the mask 1u << 2 and triggers left out nothing remains, because the zone is the only
    // collider on layer 2.
    const Case cases[] = {
        {Physics::kAllLayers, true, "zone"},
        {Physics::kAllLayers, false, "slot"},
        {1u << 8, true, "slot"},
        {1u << 2, true, "zone"},
        {1u << 2, false, nullptr},
        {1u << 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.hitTriggers);
        const auto hit = GetPhysics().Raycast(kDownFromAbove, 100.f, c.mask, c.hitTriggers);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->GetName(), c.expected);
    }
}

TEST_F(PhysicsTest, RaycastMeetsRotatedAndScaledBoxesOnTheirFaces) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        glm::quat rotation;
        glm::vec3 scale;
        glm::vec3 size;
        Ray ray;
        glm::vec3 point;
        glm::vec3 normal;
    };
    // For the turned box 2 * s is about 1.414, so at z = 0.5 the ray stops at x = 0.914. A scale
    // of 3 makes a size of 1 reach to 1.5, and a length of 4 stood up reaches to y = 2. The flat
    // box has no thickness and is still met, at y = 0.
    const Case cases[] = {
        // An axis-aligned box would be met at x = 1; the turned face lies at x + z = 2 * sqrt(0.5).
        {"turned 45 degrees",
         glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)),
         glm::vec3(1.f),
         glm::vec3(2.f),
         Ray{{10.f, 0.f, 0.5f}, {-1.f, 0.f, 0.f}},
         {2.f * s - 0.5f, 0.f, 0.5f},
         {s, 0.f, s}},
        {"stretched by scale",
         glm::quat(1, 0, 0, 0),
         {3.f, 1.f, 1.f},
         glm::vec3(1.f),
         Ray{{10.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}},
         {1.5f, 0.f, 0.f},
         {1.f, 0.f, 0.f}},
        {"long side stood up",
         glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1)),
         glm::vec3(1.f),
         {4.f, 1.f, 1.f},
         kDownFromAbove,
         {0.f, 2.f, 0.f},
         {0.f, 1.f, 0.f}},
        {"flat slot",
         glm::quat(1, 0, 0, 0),
         glm::vec3(1.f),
         {1.f, 0.f, 1.f},
         kDownFromAbove,
         {0.f, 0.f, 0.f},
         {0.f, 1.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& box = Box("box", {0.f, 0.f, 0.f}, c.size);
        // Turn and scale are set after the collider exists, so its shape has to follow later
        // changes of the transform.
        box.GetTransform().SetRotation(c.rotation);
        box.GetTransform().SetLocalScale(c.scale);
        const auto hit = GetPhysics().Raycast(c.ray, 100.f);
        ASSERT_TRUE(hit);
        EXPECT_THAT(hit->point, Near(c.point, 1e-4f));
        EXPECT_THAT(hit->normal, Near(c.normal, 1e-4f));
        // The ray directions have length 1, so the distance must equal that from the origin to the
        // expected point.
        EXPECT_NEAR(hit->distance, glm::distance(c.ray.origin, c.point), 1e-4f);
        box.GetSceneObject().Destroy();
        // Completes the deletion before the next box is placed on the same spot.
        headless.Step();
    }
}

TEST_F(PhysicsTest, ShapeCentersFollowTheParentsTurnAndScale) {
    // Turned a quarter about y: local +x points along world -z, local +z along world +x.
    SceneObject& parent = Place("parent", {0.f, 0.f, 0.f});
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    parent.GetTransform().SetLocalScale(glm::vec3(2.f));
    auto& box = GetWorld().CreateObject("box", parent).AddComponent<BoxCollider>();
    // The offset of 1 along x is doubled by the parent's scale and turned to -z, so the box's
    // center lies at (0, 0, -2), where the ray below is aimed.
    box.SetCenter({1.f, 0.f, 0.f});
    auto& ball = GetWorld().CreateObject("ball", parent).AddComponent<SphereCollider>();
    ball.SetCenter({0.f, 0.f, 1.f});

    const auto boxHit = box.Raycast({{0.f, 10.f, -2.f}, {0.f, -1.f, 0.f}}, 100.f);
    ASSERT_TRUE(boxHit);
    // The scale doubles the half height of 0.5 to 1, so the top is 9 below the ray's start. The
    // ball's radius grows in the same way.
    EXPECT_NEAR(boxHit->distance, 9.f, 1e-4f);
    const auto ballHit = ball.Raycast({{2.f, 10.f, 0.f}, {0.f, -1.f, 0.f}}, 100.f);
    ASSERT_TRUE(ballHit);
    EXPECT_NEAR(ballHit->distance, 9.f, 1e-4f);
}

TEST_F(PhysicsTest, ColliderRaycastTestsOnlyThatColliderAndItsShape) {
    // Reaches from z = -5.5 to -0.5 and so covers the ball, whose front is at z = -1, from the
    // rays that start at z = -9.
    Box("in the way", {0.f, 0.f, -3.f}, glm::vec3(5.f));
    SphereCollider& ball = Sphere("ball", {0.f, 0.f, 0.f}, 1.f);
    auto& capsule = Place("capsule", {10.f, 0.f, 0.f}).AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    // The height includes the round caps: the capsule reaches from y = -2 to 2, with the caps
    // centered at -1.5 and 1.5.
    capsule.SetHeight(4.f);
    auto& lying = Place("lying", {20.f, 0.f, 0.f}).AddComponent<CapsuleCollider>();
    lying.SetAxis(CapsuleAxis::X);
    lying.SetHeight(4.f);

    struct Case {
        const char* name;
        Collider& collider;
        Ray ray;
        float expected;  // < 0: no hit
    };
    // The direction of length 5 still gives 8, so distances are in world units and not multiples
    // of the direction. At y = 1.8 the ray passes 0.3 above the cap's center, where the cap is
    // sqrt(0.25 - 0.09) = 0.4 deep, hence 5 - 0.4. A ray that starts inside the ball does not hit
    // it.
    const Case cases[] = {
        {"ball behind another collider", ball, {{0.f, 0.f, -9.f}, {0.f, 0.f, 1.f}}, 8.f},
        {"ball, unnormalised direction", ball, {{0.f, 0.f, -9.f}, {0.f, 0.f, 5.f}}, 8.f},
        {"ball missed", ball, {{0.f, 1.1f, -9.f}, {0.f, 0.f, 1.f}}, -1.f},
        {"ball behind the origin", ball, {{0.f, 0.f, 9.f}, {0.f, 0.f, 1.f}}, -1.f},
        {"ray starting inside the ball", ball, {{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}, -1.f},
        {"capsule side", capsule, {{10.f, 0.f, -5.f}, {0.f, 0.f, 1.f}}, 4.5f},
        {"capsule cap", capsule, {{10.f, 1.8f, -5.f}, {0.f, 0.f, 1.f}}, 5.f - 0.4f},
        {"capsule top", capsule, {{10.f, 10.f, 0.f}, {0.f, -1.f, 0.f}}, 8.f},
        {"capsule above its top", capsule, {{10.f, 2.1f, -5.f}, {0.f, 0.f, 1.f}}, -1.f},
        {"capsule lying along x", lying, {{30.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}}, 8.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = c.collider.Raycast(c.ray, 100.f);
        if (c.expected < 0.f) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &c.collider);
        EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
        EXPECT_NEAR(glm::length(hit->normal), 1.f, 1e-4f);
        // A limit just short of the hit must turn it into a miss.
        EXPECT_FALSE(c.collider.Raycast(c.ray, c.expected - 0.01f))
            << "beyond the maximum distance";
    }
}

TEST_F(PhysicsTest, PointerRayFromInsideALargeVolumeStillPicksTheSlotBelow) {
    // Reaches from y = -5 to 15, so the ray starts inside it. A volume that holds the origin gives
    // no hit, which lets the ray go on to the slot.
    Box("board area", {0.f, 5.f, 0.f}, {20.f, 20.f, 20.f}).SetTrigger(true);
    Box("slot", {0.f, 0.f, 0.f}, {1.f, 0.2f, 1.f});
    const auto hit = GetPhysics().Raycast(kDownFromAbove, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetName(), "slot");
}

TEST_F(PhysicsTest, BadInputIsRefusedWithAWarning) {
    SphereCollider& ball = Sphere("ball", {0.f, 0.f, 0.f});
    // A direction of length zero and an origin that is not a number each give the warning counted
    // below.
    EXPECT_FALSE(GetPhysics().Raycast(Ray{{0.f, 5.f, 0.f}, {0.f, 0.f, 0.f}}, 100.f));
    EXPECT_FALSE(GetPhysics().Raycast(Ray{{0.f, NAN, 0.f}, {0.f, -1.f, 0.f}}, 100.f));
    // Limits that are negative or not a number find nothing. The count of two shows that they do
    // not log the warning about the ray.
    EXPECT_FALSE(GetPhysics().Raycast(kDownFromAbove, -1.f));
    EXPECT_FALSE(GetPhysics().Raycast(kDownFromAbove, NAN));
    EXPECT_EQ(headless.LogLines().Count(
                  LogLevel::Warning, "Raycast skipped: the ray has no usable origin or direction."),
              2);

    // Layers run from 0 to 31, so 32 is one too many. A refused setter leaves the earlier value in
    // place, as the checks below show.
    ball.SetLayer(32);
    ball.SetRadius(-1.f);
    GetPhysics().SetLayersCollide(0, -1, false);
    EXPECT_EQ(ball.Layer(), 0);
    EXPECT_EQ(ball.Radius(), 0.5f);
    EXPECT_TRUE(GetPhysics().LayersCollide(0, 31));
    EXPECT_FALSE(GetPhysics().LayersCollide(0, 32));
    // Two from the rays and one each from the layer, the radius and the layer pair. Merely asking
    // about layer 32 answers false without a warning.
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning).size(), 5u);
}

TEST_F(PhysicsTest, AttachedRigidBodyIsTheNearestOnTheObjectOrAbove) {
    SceneObject& champion = Place("champion", {0.f, 0.f, 0.f});
    RigidBody& body = champion.AddComponent<RigidBody>();
    // The arm has no body, so the hand has to look past it, two levels up, to find the champion's.
    SceneObject& arm = GetWorld().CreateObject("arm", champion);
    SceneObject& hand = GetWorld().CreateObject("hand", arm);
    SceneObject& shield = GetWorld().CreateObject("shield", hand);
    RigidBody& shieldBody = shield.AddComponent<RigidBody>();

    EXPECT_EQ(champion.AddComponent<CapsuleCollider>().AttachedRigidBody(), &body);
    EXPECT_EQ(hand.AddComponent<BoxCollider>().AttachedRigidBody(), &body);
    // A body on the object itself is taken before one higher up.
    EXPECT_EQ(shield.AddComponent<BoxCollider>().AttachedRigidBody(), &shieldBody);
    EXPECT_EQ(Box("rock", {5.f, 0.f, 0.f}).AttachedRigidBody(), nullptr);
}

// A mover asks how it lies to what it meets without the touching point: every other value of
// the separation is that of the full answer, to the bit, whatever the shapes.
TEST_F(PhysicsTest, ASeparationWithoutItsPointIsTheFullOneToTheBit) {
    // Describes a capsule by the ends of its core line and a radius; equal ends make it a ball.
    auto rounded = [](glm::vec3 a, glm::vec3 b, float radius) {
        WorldShape shape;
        shape.a = a;
        shape.b = b;
        shape.radius = radius;
        return Bound(shape);
    };
    auto box = [](glm::vec3 center, glm::vec3 half, float turn) {
        WorldShape shape;
        shape.kind = WorldShape::Kind::Box;
        shape.a = center;
        shape.halfExtents = half;
        shape.rotation = glm::angleAxis(turn, glm::normalize(glm::vec3(1, 2, 0)));
        return Bound(shape);
    };
    // The core runs from y = 0.35 to 0.75 with a radius of 0.35, so the capsule stands on y = 0
    // and ends at 1.1.
    const WorldShape upright = rounded({0.f, 0.35f, 0.f}, {0.f, 0.75f, 0.f}, 0.35f);
    // Besides plain overlaps and gaps, the pairs include cores that meet, where the difference
    // between the nearest points gives no direction, and shapes at 10000 units, where neighbouring
    // floats lie about 0.001 apart.
    const std::vector<std::tuple<std::string, WorldShape, WorldShape>> pairs = {
        {"side by side, overlapping", upright,
         rounded({0.5f, 0.3f, 0.2f}, {0.5f, 0.9f, 0.2f}, 0.3f)},
        {"apart", upright, rounded({3.f, 0.35f, 1.f}, {3.f, 0.75f, 1.f}, 0.35f)},
        {"crossing", upright, rounded({-1.f, 0.5f, 0.1f}, {1.f, 0.6f, -0.1f}, 0.2f)},
        {"a ball on the core", upright, rounded({0.f, 0.5f, 0.f}, {0.f, 0.5f, 0.f}, 0.1f)},
        {"two balls", rounded({1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}, 1.f),
         rounded({1.5f, 2.5f, 3.f}, {1.5f, 2.5f, 3.f}, 0.5f)},
        {"far out", rounded({1e4f, 0.f, -1e4f}, {1e4f, 1.f, -1e4f}, 0.5f),
         rounded({1e4f + 0.7f, 0.f, -1e4f}, {1e4f + 0.7f, 1.f, -1e4f}, 0.5f)},
        {"against a turned box", upright, box({0.6f, 0.5f, 0.f}, {0.3f, 0.5f, 0.4f}, 0.7f)},
        {"a box against it", box({0.6f, 0.5f, 0.f}, {0.3f, 0.5f, 0.4f}, 0.7f), upright},
        {"two boxes", box({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 0.f),
         box({1.5f, 0.2f, 0.f}, {1.f, 0.5f, 1.f}, 0.3f)},
    };
    for (const auto& [name, first, second] : pairs) {
        SCOPED_TRACE(name);
        const Separation full = Separate(first, second);
        // The last argument asks for the answer without its touching point.
        const Separation bare = Separate(first, second, false);
        using Bits3 = std::array<std::uint32_t, 3>;
        // Comparing bits is stricter than ==, which takes 0 and -0 for equal.
        EXPECT_EQ(std::bit_cast<Bits3>(bare.normal), std::bit_cast<Bits3>(full.normal));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(bare.distance),
                  std::bit_cast<std::uint32_t>(full.distance));
        // For two rounded shapes the point of the short answer is left unchecked, since the caller
        // said it would not use it.
        if (first.kind == WorldShape::Kind::Box || second.kind == WorldShape::Kind::Box) {
            EXPECT_EQ(bare.point, full.point) << "shapes with a box always tell the point";
        }
    }
}

// --- Character movement ---

// A capsule keeps what its shape takes from the object's turn and scale while it only moves;
// whatever changed since, its shape is that of a capsule placed there at once.
TEST_F(PhysicsTest, ACapsulesShapeIsThatOfOnePlacedThereAtOnce) {
    SceneObject& holder = Place("holder", {1.f, 0.f, 2.f});
    CharacterMover& mover = GetWorld().CreateObject("mover", holder).AddComponent<CharacterMover>();
    // Off the object's origin, so that turns and scales move the shape as well as reorient it.
    mover.SetCenter({0.f, 1.f, 0.f});
    // The arguments of the last turns, which the twins are given as they are.
    glm::quat holderTurn(1.f, 0.f, 0.f, 0.f);
    glm::quat moverTurn(1.f, 0.f, 0.f, 0.f);
    // Turns about a level axis and so takes the capsule out of the vertical, unlike the helper
    // below, which leaves an upright capsule's direction as it is.
    auto tilt = [](float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::normalize(glm::vec3(1, 0, 1)));
    };
    auto upright = [](float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    };
    Transform& at = mover.GetTransform();
    // The changes run in this order on one mover and add up: "moves tilted" relies on the tilt
    // before it. Putting one elsewhere changes what the later ones test.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"moves by itself",
         [&] {
             mover.Move({0.3f, 0.f, -0.2f});
         }},
        {"turns about its upright axis", [&] { at.SetLocalRotation(moverTurn = upright(40.f)); }},
        {"turns about it the other way, then moves",
         [&] {
             at.SetLocalRotation(moverTurn = upright(-130.f));
             mover.Move({0.1f, 0.f, 0.1f});
         }},
        {"is set elsewhere",
         [&] {
             at.SetLocalPosition({-2.f, 0.5f, 0.f});
         }},
        {"tilts", [&] { at.SetLocalRotation(moverTurn = tilt(35.f)); }},
        {"moves tilted",
         [&] {
             mover.Move({0.f, 0.f, 0.4f});
         }},
        {"grows unevenly",
         [&] {
             at.SetLocalScale({1.f, 2.f, 0.5f});
         }},
        {"mirrored, upright again, then turns about its axis",
         [&] {
             at.SetLocalScale({-1.f, 1.f, 1.f});
             at.SetLocalRotation(moverTurn = upright(10.f));
             // Asks for the shape between the two turns, so that one is kept under the mirrored
             // scale before the second turn has to be taken into account.
             mover.CachedShape();
             at.SetLocalRotation(moverTurn = upright(75.f));
         }},
        {"its holder turns",
         [&] { holder.GetTransform().SetLocalRotation(holderTurn = tilt(-50.f)); }},
        {"its holder moves",
         [&] {
             holder.GetTransform().SetLocalPosition({0.f, 3.f, 0.f});
         }},
        {"a wider radius", [&] { mover.SetRadius(0.8f); }},
        {"a shorter height", [&] { mover.SetHeight(1.f); }},
        {"a taller one, its shape asked for directly first",
         [&] {
             // The new height is first seen by Shape(), which must not make an older kept shape
             // pass for current when CachedShape() is asked afterwards.
             mover.SetHeight(1.5f);
             mover.Shape();
         }},
        {"no center", [&] { mover.SetCenter(glm::vec3(0.f)); }},
        {"lying along x", [&] { mover.SetAxis(CapsuleAxis::X); }},
        {"moves lying",
         [&] {
             mover.Move({0.f, 0.f, -0.5f});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // Built afresh after each change, with a holder of its own, so the same local values pass
        // through the same chain of parents. The holder's scale is not copied because no change
        // touches it.
        SceneObject& twinHolder = GetWorld().CreateObject("twin holder");
        twinHolder.GetTransform().SetLocalPosition(holder.GetTransform().LocalPosition());
        twinHolder.GetTransform().SetLocalRotation(holderTurn);
        SceneObject& placed = GetWorld().CreateObject("twin", twinHolder);
        placed.GetTransform().SetLocalPosition(at.LocalPosition());
        placed.GetTransform().SetLocalRotation(moverTurn);
        placed.GetTransform().SetLocalScale(at.LocalScale());
        // A plain capsule collider serves as the measure: given the same center, radius, height
        // and axis, it must have the mover's shape.
        auto& twin = placed.AddComponent<CapsuleCollider>();
        twin.SetCenter(mover.Center());
        twin.SetRadius(mover.Radius());
        twin.SetHeight(mover.Height());
        twin.SetAxis(mover.Axis());
        // The mover answers from what it keeps, the twin works its shape out now. Any change the
        // mover failed to notice shows as a difference.
        const WorldShape& kept = mover.CachedShape();
        const WorldShape fresh = twin.Shape();
        // To the bit, the signs of zeros included.
        using Bits3 = std::array<std::uint32_t, 3>;
        EXPECT_EQ(std::bit_cast<Bits3>(kept.a), std::bit_cast<Bits3>(fresh.a));
        EXPECT_EQ(std::bit_cast<Bits3>(kept.b), std::bit_cast<Bits3>(fresh.b));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.radius),
                  std::bit_cast<std::uint32_t>(fresh.radius));
        EXPECT_EQ(std::bit_cast<Bits3>(kept.center), std::bit_cast<Bits3>(fresh.center));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.reach),
                  std::bit_cast<std::uint32_t>(fresh.reach));
        // The twin stands exactly where the mover is, so it has to go before a later change moves
        // the mover.
        twinHolder.Destroy();
    }
}

// Movers ask the grid only for what stands near them: whatever happened to the colliders since
// the grid was made, it must name the same colliders in the same order as a look at every one.
TEST_F(PhysicsTest, NearbySolidCollidersAreThoseOfALookAtEveryOne) {
    std::vector<Collider*> ring;  // more than one word of bits
    for (int i = 0; i < 70; ++i) {
        const float angle = glm::radians(360.f / 70.f * static_cast<float>(i));
        // Seventy small balls, about 5.14 degrees apart on a circle of radius 9.
        ring.push_back(&Sphere(fmt::format("ring{}", i),
                               {9.f * std::cos(angle), 0.f, 9.f * std::sin(angle)}, 0.3f));
    }
    Sphere("touching a", {0.5f, 0.f, 0.5f}, 0.5f);
    Sphere("touching b", {1.5f, 0.f, 0.5f}, 0.5f);
    Sphere("same cell", {0.25f, 0.f, 1.75f}, 0.1f);
    Sphere("on a border", {2.f, 0.f, -2.f}, 0.2f);
    // The number rounds to the largest float below 2, and z is a negative zero: two values that
    // are easily sorted to the wrong side of a border.
    Sphere("just inside a border", {1.9999999f, 0.f, -0.f}, 0.2f);
    Sphere("far", {500.f, 0.f, -800.f}, 1.f);
    Box("wide floor", {0.f, -1.f, 0.f}, {100.f, 1.f, 100.f});
    // Lies in the middle of the crowd but is a trigger, so neither list may name it.
    Box("zone", {0.f, 0.f, 0.f}, {3.f, 3.f, 3.f}).SetTrigger(true);
    CharacterMover& walker = Mover("walker", {-1.f, 0.f, 1.f});
    SceneObject& holder = Place("holder", {4.f, 0.f, 4.f});
    auto& carried = GetWorld().CreateObject("carried", holder).AddComponent<SphereCollider>();
    // Set off from its object, so that it travels when the holder turns and not only when the
    // holder moves.
    carried.SetCenter({0.f, 0.f, 1.f});
    auto& lying = Place("lying", {-3.f, 0.f, -3.f}).AddComponent<CapsuleCollider>();
    lying.SetAxis(CapsuleAxis::X);
    BoxCollider& ghost = Box("ghost", {-4.f, 0.f, 2.f});

    auto namesNear = [&](const glm::vec3& center, float reach) {
        Lines near;
        // The first argument is the layer that asks. Candidates pass the same MayTouch test as in
        // the full look, so the lists differ only if the grid leaves out, repeats or reorders a
        // collider that may touch, or if a kept shape is out of date.
        GetPhysics().ForEachSolidNear(0, center, reach, [&](Collider& other) {
            if (other.IsLive() && MayTouch(center, reach, other.CachedShape(), 0.f))
                near.push_back(other.GetName());
        });
        return near;
    };
    // The measure for the grid: goes through every collider in the service's own order and works
    // each shape out afresh.
    auto namesOfAll = [&](const glm::vec3& center, float reach) {
        Lines near;
        for (Collider* other : GetPhysics().Colliders())
            if (!other->IsTrigger() && GetPhysics().LayersCollide(0, other->Layer()) &&
                MayTouch(center, reach, other->Shape(), 0.f))
                near.push_back(other->GetName());
        return near;
    };
    auto compare = [&] {
        std::vector<glm::vec3> probes;
        for (Collider* each : GetPhysics().Colliders())
            probes.push_back(each->Shape().center);
        // Adds 41 by 17 points, 697 in all, to the colliders' own centers.
        for (float x = -10.f; x <= 10.f; x += 0.5f)
            for (float z = -10.f; z <= 10.f; z += 1.25f)
                probes.push_back({x, 0.f, z});
        // A failed ASSERT returns from this lambda only, so the remaining changes are still played
        // and compared.
        for (const glm::vec3& probe : probes)
            for (const float reach : {0.f, 0.4f, 1.f, 3.f, 40.f})
                ASSERT_EQ(namesNear(probe, reach), namesOfAll(probe, reach))
                    << "at " << probe.x << ", " << probe.z << " within " << reach;
    };

    // Each change starts from what the earlier ones left behind, so their order matters; the ball
    // switched off in one is switched on in the next.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"as made", [] {}},
        {"a walk into the crowd",
         [&] {
             walker.Move({1.2f, 0.f, -0.4f});
         }},
        {"a step over a cell border",
         [&] {
             walker.Move({0.f, 0.f, -0.7f});
         }},
        {"switched off", [&] { ring[3]->SetEnabled(false); }},
        {"switched on elsewhere",
         [&] {
             // Moved while it is switched off, so it has to come back at its new place and not
             // where it left.
             ring[3]->GetTransform().SetPosition({0.f, 0.f, 0.f});
             ring[3]->SetEnabled(true);
         }},
        {"its object made inactive", [&] { ring[10]->GetSceneObject().SetActive(false); }},
        {"removed",
         [&] {
             // The step deletes the collider for good. Its pointer stays in the ring, so no later
             // change may use number 20.
             ring[20]->GetSceneObject().Destroy();
             headless.Step();
         }},
        {"teleported far and back",
         [&] {
             ring[30]->GetTransform().SetPosition({1000.f, 0.f, 1000.f});
             // Asks in between, so that the far position is really taken in before the ball comes
             // back.
             namesNear({0.f, 0.f, 0.f}, 1.f);
             ring[30]->GetTransform().SetPosition({1.f, 0.f, 1.f});
         }},
        {"teleported twice unasked",
         [&] {
             ring[31]->GetTransform().SetPosition({-1.f, 0.f, 1.f});
             ring[31]->GetTransform().SetPosition({-1.5f, 0.f, 0.5f});
         }},
        {"carried by its holder",
         [&] {
             holder.GetTransform().SetPosition({0.f, 0.f, -1.f});
         }},
        {"turned by its holder",
         [&] { holder.GetTransform().SetRotation(glm::angleAxis(1.f, glm::vec3(0, 1, 0))); }},
        {"turned lying",
         [&] {
             lying.GetTransform().SetEulerAngles({0.f, 70.f, 0.f});
         }},
        {"grown", [&] { lying.SetHeight(6.f); }},
        {"made a trigger", [&] { ring[40]->SetTrigger(true); }},
        {"moved to a layer that meets nothing",
         [&] {
             // The layer changes first and stops meeting layer 0 afterwards, so the collider drops
             // out through the layer table without being touched itself.
             ghost.SetLayer(5);
             GetPhysics().SetLayersCollide(0, 5, false);
         }},
        {"its layer meets again", [&] { GetPhysics().SetLayersCollide(0, 5, true); }},
        {"one not a number",
         [&] {
             // This ball stays in the world for the last change too, so its position must not
             // disturb the search for the others.
             ring[50]->GetTransform().SetPosition({NAN, 0.f, 0.f});
         }},
        {"added",
         [&] {
             Sphere("late", {1.f, 0.f, 0.f});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        compare();
    }
}

TEST_F(PhysicsTest, MoversPushedIntoEachOtherNeverOverlap) {
    // The centers start 6 apart and close in by 0.12 a frame. With radii of 0.5 the two meet after
    // about 42 frames, which leaves most of the 300 for pushing.
    CharacterMover& left = Mover("left", {-3.f, 0.f, 0.f});
    CharacterMover& right = Mover("right", {3.f, 0.f, 0.1f});
    float closest = 100.f;
    for (int frame = 0; frame < 300; ++frame) {
        // Both push at once, a little off-centre, so they also slip past each other sideways.
        left.Move({0.05f, 0.f, 0.f});
        right.Move({-0.07f, 0.f, 0.f});
        const float gap = left.SeparationFrom(right).distance;
        // Checked after both have moved and before the step, with a small allowance for rounding.
        ASSERT_GE(gap, -1e-4f) << "frame " << frame;
        closest = std::min(closest, gap);
        headless.Step();
    }
    EXPECT_LT(closest, 0.01f) << "they must actually have been pressed together";
}

TEST_F(PhysicsTest, SeveralMoversCrowdingOnePointStayApart) {
    std::vector<CharacterMover*> crowd;
    // Six movers stand 60 degrees apart on a circle of radius 4. Two hundred moves of 0.1 are far
    // more than they need to reach the middle, so they spend most of the test crowding.
    for (int i = 0; i < 6; ++i) {
        const float angle = glm::radians(60.f * static_cast<float>(i));
        crowd.push_back(
            &Mover(fmt::format("m{}", i), {4.f * std::cos(angle), 0.f, 4.f * std::sin(angle)}));
    }
    for (int frame = 0; frame < 200; ++frame) {
        for (CharacterMover* mover : crowd) {
            const glm::vec3 toMiddle = -mover->GetTransform().Position();
            // A mover that has reached the middle stays put, since a vector of almost no length
            // cannot be normalised to a useful direction.
            if (glm::length(toMiddle) > 1e-3f)
                mover->Move(glm::normalize(toMiddle) * 0.1f);
        }
        // Starting the inner loop at i + 1 takes each pair once and never a mover with itself.
        for (std::size_t i = 0; i < crowd.size(); ++i)
            for (std::size_t j = i + 1; j < crowd.size(); ++j)
                ASSERT_GE(crowd[i]->SeparationFrom(*crowd[j]).distance, -1e-4f)
                    << "frame " << frame;
    }
}

TEST_F(PhysicsTest, MoverSlidesAlongWhatItHits) {
    struct Case {
        const char* name;
        glm::vec3 blockerPosition;
        glm::vec3 blockerSize;
        glm::vec3 motion;
        glm::vec3 expected;  // where the mover ends
        CollisionFlags flags;
    };
    const Case cases[] = {
        // The wall's face is at x = 1, the mover's radius 0.5.
        {"into a wall at a slant",
         {1.5f, 0.f, 0.f},
         {1.f, 10.f, 20.f},
         {2.f, 0.f, 3.f},
         {0.5f, 0.f, 3.f},
         CollisionFlags::Sides},
        // The floor's top is at y = -1, the capsule's bottom one below its center.
        {"down onto a floor",
         {0.f, -1.5f, 0.f},
         {20.f, 1.f, 20.f},
         {1.f, -2.f, -2.f},
         {1.f, 0.f, -2.f},
         CollisionFlags::Below},
        {"up against a ceiling",
         {0.f, 1.5f, 0.f},
         {20.f, 1.f, 20.f},
         {0.5f, 1.f, 0.f},
         {0.5f, 0.f, 0.f},
         CollisionFlags::Above},
        {"nothing in the way",
         {10.f, 0.f, 10.f},
         {1.f, 1.f, 1.f},
         {1.f, 2.f, -3.f},
         {1.f, 2.f, -3.f},
         CollisionFlags::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& blocker = Box("blocker", c.blockerPosition, c.blockerSize);
        CharacterMover& mover = Mover("mover", {0.f, 0.f, 0.f});
        const CollisionFlags flags = mover.Move(c.motion);
        // The motion along the surface is kept and the part into it is lost. The ceiling's
        // underside is at y = 1, where the capsule's top already is, so the rise of 1 is lost and
        // the 0.5 sideways remains.
        EXPECT_THAT(mover.GetTransform().Position(), Near(c.expected, 1e-3f));
        EXPECT_EQ(flags, c.flags);
        blocker.GetSceneObject().Destroy();
        mover.GetSceneObject().Destroy();
        // Deletes both objects, so the next case starts with an empty space.
        headless.Step();
    }
}

TEST_F(PhysicsTest, MoverIgnoresTriggersItsOwnCollidersAndLayersThatDoNotCollide) {
    CharacterMover& mover = Mover("mover", {0.f, 0.f, 0.f});
    // Encloses the middle of the mover, being its child. If the mover counted it as an obstacle,
    // it would start inside one.
    auto& hitBox =
        GetWorld().CreateObject("hit box", mover.GetSceneObject()).AddComponent<BoxCollider>();
    hitBox.SetSize({2.f, 2.f, 2.f});
    Box("zone", {2.f, 0.f, 0.f}).SetTrigger(true);
    BoxCollider& ghostWall = Box("ghost wall", {4.f, 0.f, 0.f}, {1.f, 10.f, 10.f});
    ghostWall.SetLayer(3);
    // Layer 3 stops colliding with the mover's layer 0. Otherwise the ghost wall, whose face is at
    // 3.5, would hold the mover at x = 3.
    GetPhysics().SetLayersCollide(0, 3, false);
    Box("wall", {8.f, 0.f, 0.f}, {1.f, 10.f, 10.f});

    mover.Move({10.f, 0.f, 0.f});
    // The last wall's face is at 7.5, less the mover's radius of 0.5.
    EXPECT_NEAR(mover.GetTransform().Position().x, 7.f, 1e-3f);
}

TEST_F(PhysicsTest, MoverStartingInsideAColliderIsPushedOut) {
    Box("crate", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    CharacterMover& mover = Mover("mover", {0.6f, 0.f, 0.f});
    // A motion of zero still resolves overlaps. The crate's face is at x = 0.5, so the mover ends
    // a radius further out, at 1.
    mover.Move(glm::vec3(0.f));
    EXPECT_NEAR(mover.GetTransform().Position().x, 1.f, 1e-3f);
}

// --- Contacts ---

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesOnceWithTheOtherCollider) {
    SphereCollider& zone = Sphere("zone", {0.f, 0.f, 0.f}, 1.f);
    zone.SetTrigger(true);
    BoxCollider& crate = Box("crate", {5.f, 0.f, 0.f});
    Listen(zone);
    Listen(crate);
    headless.Step(2);
    EXPECT_TRUE(lines.empty());

    // The crate's near face comes to x = 0.7, inside the zone's radius of 1. Three steps and one
    // line for each side show that a lasting overlap is not reported again.
    crate.GetTransform().SetPosition({1.2f, 0.f, 0.f});
    headless.Step(3);
    EXPECT_EQ(lines, (Lines{"zone trigger+ crate", "crate trigger+ zone"}));

    lines.clear();
    // Now the near face is at 1.1, just outside the zone.
    crate.GetTransform().SetPosition({1.6f, 0.f, 0.f});
    headless.Step(3);
    EXPECT_EQ(lines, (Lines{"zone trigger- crate", "crate trigger- zone"}));
}

// Only heard pairs are tracked: a listener that arrives while its collider already overlaps
// hears the enter at the next contact step, and only its own side hears anything.
TEST_F(PhysicsTest, ListenerAddedDuringAnOverlapHearsItsEnter) {
    SphereCollider& zone = Sphere("zone", {0.f, 0.f, 0.f}, 1.f);
    zone.SetTrigger(true);
    BoxCollider& crate = Box("crate", {1.2f, 0.f, 0.f});
    // The overlap already exists during these steps, but nobody listens to it yet.
    headless.Step(2);
    Listen(crate);
    headless.Step(2);
    EXPECT_EQ(lines, (Lines{"crate trigger+ zone"}));

    lines.clear();
    crate.GetTransform().SetPosition({5.f, 0.f, 0.f});
    headless.Step(2);
    EXPECT_EQ(lines, (Lines{"crate trigger- zone"}));
}

TEST(PhysicsContacts, ArriveInOneOrderEveryRun) {
    // Builds a whole world of its own for each run, so the objects of the two runs have nothing in
    // common but the order in which they are made.
    auto run = [](Lines& out) {
        HeadlessWorld world;
        auto& zone = world.World().CreateObject("zone").AddComponent<SphereCollider>();
        zone.SetTrigger(true);
        zone.SetRadius(2.f);
        zone.GetSceneObject().AddComponent<ContactLog>(out);
        // Deliberately not alphabetical: the expected lines follow the order of creation. The
        // boxes overlap one another as well, but plain solid colliders report nothing between
        // them.
        for (const char* name : {"c", "a", "b"}) {
            auto& box = world.World().CreateObject(name).AddComponent<BoxCollider>();
            box.GetSceneObject().AddComponent<ContactLog>(out);
        }
        world.Step();
        // Ends all three contacts while the listeners are still there to hear it, before the world
        // quits.
        zone.SetEnabled(false);
        world.World().Quit();
    };
    Lines first;
    Lines second;
    run(first);
    run(second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first,
              (Lines{"zone trigger+ c", "c trigger+ zone", "zone trigger+ a", "a trigger+ zone",
                     "zone trigger+ b", "b trigger+ zone", "zone trigger- c", "c trigger- zone",
                     "zone trigger- a", "a trigger- zone", "zone trigger- b", "b trigger- zone"}));
}

TEST_F(PhysicsTest, SolidContactsAreReportedWhenAMoverOrABodyTakesPart) {
    struct Case {
        const char* name;
        bool body;
        bool reported;
    };
    for (const Case& c :
         {Case{"two plain colliders", false, false}, Case{"a rigid body", true, true}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        BoxCollider& crate = Box("crate", {0.f, 0.f, 0.f});
        // The wheel of radius 0.5 reaches back to x = 0.4, and the crate's face is at 0.5, so the
        // two overlap in both cases.
        SceneObject& cart = Place("cart", {0.9f, 0.f, 0.f});
        if (c.body)
            cart.AddComponent<RigidBody>();
        Listen(crate);
        // The wheel is a child of the cart, so in the second case the body counts through the
        // parent of the collider's object.
        Listen(GetWorld().CreateObject("wheel", cart).AddComponent<SphereCollider>());
        headless.Step();
        EXPECT_EQ(!lines.empty(), c.reported);
        crate.GetSceneObject().Destroy();
        cart.Destroy();
        // Deletes both, so the next case does not meet them.
        headless.Step();
    }
}

TEST_F(PhysicsTest, MoverLandingOnAFloorHearsTheCollisionWithTheNormalPointingAtIt) {
    BoxCollider& floor = Box("floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    CharacterMover& mover = Mover("mover", {0.f, 3.f, 0.f});
    Listen(floor);
    Listen(mover);
    headless.Step();
    EXPECT_TRUE(lines.empty());

    // The floor's top is at y = 0 and the capsule reaches 1 below its center, so the mover stops
    // at about y = 1 instead of going down to -2.
    EXPECT_EQ(mover.Move({0.f, -5.f, 0.f}), CollisionFlags::Below);
    headless.Step(3);
    EXPECT_EQ(lines, (Lines{"floor collision+ mover", "mover collision+ floor"}));
    const auto& floorLog = *floor.GetSceneObject().GetComponent<ContactLog>();
    const auto& moverLog = *mover.GetSceneObject().GetComponent<ContactLog>();
    // Each side gets the normal that points towards itself: up for the mover, down for the floor.
    EXPECT_THAT(moverLog.lastNormal, Near(glm::vec3(0.f, 1.f, 0.f), 1e-4f));
    EXPECT_THAT(floorLog.lastNormal, Near(glm::vec3(0.f, -1.f, 0.f), 1e-4f));

    lines.clear();
    // Rising by 1 takes the mover clear of the floor, and a single step then reports the exit to
    // both.
    mover.Move({0.f, 1.f, 0.f});
    headless.Step();
    EXPECT_EQ(lines, (Lines{"floor collision- mover", "mover collision- floor"}));
}

TEST_F(PhysicsTest, ColliderLeavingWhileInContactEndsItOnce) {
    struct Case {
        const char* name;
        void (*leave)(BoxCollider&);
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider& c) { c.SetEnabled(false); }},
        {"object deactivated", [](BoxCollider& c) { c.GetSceneObject().SetActive(false); }},
        {"collider destroyed", [](BoxCollider& c) { c.Destroy(); }},
        {"object destroyed", [](BoxCollider& c) { c.GetSceneObject().Destroy(); }},
        {"layers stop colliding",
         [](BoxCollider& c) {
             // The zone stays on layer 0. Moving the crate to layer 5 after the pair is switched
             // off parts the two without either of them moving.
             c.GetWorld().GetService<Physics>().SetLayersCollide(0, 5, false);
             c.SetLayer(5);
         }},
    };
    SphereCollider& zone = Sphere("zone", {0.f, 0.f, 0.f}, 1.f);
    zone.SetTrigger(true);
    Listen(zone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Undoes what the layer case does to the table, so the order of the cases does not matter.
        GetPhysics().SetLayersCollide(0, 5, true);
        BoxCollider& crate = Box("crate", {0.5f, 0.f, 0.f});
        // A handle instead of a reference, because it turns empty once the object is deleted and
        // can be asked about that below.
        const Ref<SceneObject> crateObject =
            &crate.GetSceneObject();  // some cases delete the crate
        headless.Step();
        ASSERT_EQ(lines, (Lines{"zone trigger+ crate"}));

        c.leave(crate);
        // More than one step, so an exit reported again in a later frame would show as an extra
        // line.
        headless.Step(3);
        EXPECT_EQ(lines, (Lines{"zone trigger+ crate", "zone trigger- crate"}));
        // The object is still there after the cases that only switch something off or remove the
        // collider, and would overlap the zone's next crate.
        if (crateObject)
            crateObject->Destroy();
        headless.Step();
    }
}

TEST_F(PhysicsTest, DisabledColliderReentersWhenEnabledAgain) {
    SphereCollider& zone = Sphere("zone", {0.f, 0.f, 0.f}, 1.f);
    zone.SetTrigger(true);
    BoxCollider& crate = Box("crate", {0.5f, 0.f, 0.f});
    Listen(zone);
    headless.Step();
    // The exit is written during this call, with no step in between; the enter after switching on
    // again does need one.
    crate.SetEnabled(false);
    EXPECT_EQ(lines, (Lines{"zone trigger+ crate", "zone trigger- crate"}))
        << "the exit comes at once";
    crate.SetEnabled(true);
    headless.Step();
    EXPECT_EQ(lines, (Lines{"zone trigger+ crate", "zone trigger- crate", "zone trigger+ crate"}));
}

TEST_F(PhysicsTest, ListenerSwitchingAColliderOffDuringAnEnterStillHearsEnterBeforeExit) {
    SphereCollider& zone = Sphere("zone", {0.f, 0.f, 0.f}, 1.f);
    zone.SetTrigger(true);
    // Attached before the log, so the crate can be switched off before the enter has reached the
    // logs. The exits must then wait until both sides have heard the enter.
    zone.GetSceneObject().AddComponent<Bouncer>();
    Listen(zone);
    BoxCollider& crate = Box("crate", {0.5f, 0.f, 0.f});
    Listen(crate);
    // The crate stays off after the first frame, so the further steps must add nothing.
    headless.Step(3);
    EXPECT_EQ(lines, (Lines{"zone trigger+ crate", "crate trigger+ zone", "zone trigger- crate",
                            "crate trigger- zone"}));
    EXPECT_FALSE(crate.IsEnabled());
}

}  // namespace
}  // namespace engine
