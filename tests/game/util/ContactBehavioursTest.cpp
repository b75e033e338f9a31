/*
 * Places overlapping trigger spheres in a headless world and records, as text, the contacts that
 * the two event components pass to their listeners. The listeners append to one list in order of
 * arrival, so each comparison checks which contacts came, how often and in what order. Contacts
 * are found when the world steps, so objects are placed first and stepped afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/RigidBody.h"
#include "game/util/Hitbox3D.h"
#include "game/util/PhysicsEvent.h"
#include "support/HeadlessWorld.h"

namespace {

using testing_support::HeadlessWorld;

// Makes a trigger sphere of radius 0.5, so two parts overlap when their centres are less than 1
// apart. A null body leaves the part without a parent. The position is in world space and is set
// after parenting.
engine::SceneObject& Part(engine::World& world, const std::string& name, engine::SceneObject* body,
                          const glm::vec3& at) {
    engine::SceneObject& part = body ? world.CreateObject(name, *body) : world.CreateObject(name);
    part.GetTransform().SetPosition(at);
    engine::SphereCollider& sphere = part.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetTrigger(true);
    return part;
}

TEST(ContactBehaviours, AHitboxIgnoresPartsOfItsOwnBodyAndReportsOtherBodies) {
    // Declared before the world so that it is destroyed after it. The listeners hold a reference
    // to this list and could otherwise write to a dead one during teardown.
    std::vector<std::string> heard;
    HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& body = world.CreateObject("body");
    body.AddComponent<engine::RigidBody>();
    engine::SceneObject& arm = Part(world, "arm", &body, {0, 0, 0});
    Part(world, "hand", &body, {0.5f, 0, 0});
    Kelm::Hitbox3D& hitbox = arm.AddComponent<Kelm::Hitbox3D>();
    hitbox.onTriggerEnter.AddListener(
        [&](engine::Collider& other) { heard.push_back("enter " + other.GetName()); });
    hitbox.onTriggerExit.AddListener(
        [&](engine::Collider& other) { heard.push_back("exit " + other.GetName()); });

    engine::SceneObject& enemy = world.CreateObject("enemy");
    enemy.AddComponent<engine::RigidBody>();
    // As far from the arm as the hand is, on the other side. Only the body it belongs to differs,
    // so distance can't explain why the sword is heard and the hand isn't.
    Part(world, "sword", &enemy, {-0.5f, 0, 0});
    headless.Step(2);
    EXPECT_EQ(heard, std::vector<std::string>{"enter sword"});

    // The exit must arrive within this call, as no step follows before the check.
    hitbox.SetColliderActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter sword", "exit sword"}));
}

TEST(ContactBehaviours, PhysicsEventReRaisesTriggerContacts) {
    std::vector<std::string> heard;
    HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& zone = Part(world, "zone", nullptr, {0, 0, 0});
    PhysicsEvent& events = zone.AddComponent<PhysicsEvent>();
    events.onTriggerEnter.AddListener(
        [&](engine::Collider& other) { heard.push_back("enter " + other.GetName()); });
    events.onTriggerExit.AddListener(
        [&](engine::Collider& other) { heard.push_back("exit " + other.GetName()); });
    engine::SceneObject& visitor = Part(world, "visitor", nullptr, {0.5f, 0, 0});
    headless.Step();
    visitor.GetTransform().SetPosition({5, 0, 0});
    headless.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"enter visitor", "exit visitor"}));
}

}  // namespace
