#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "support/HeadlessWorld.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.f, 1e-4f)
        << actual.x << "," << actual.y << "," << actual.z;
}

glm::quat Turn(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// What is worked out from a pose may be kept until the version changes, so every change above a
// transform must give it a version it has not had before, also when nothing read its pose since
// the last change (a parent turned twice, a grandparent moved after the parent).
TEST(Transform, EveryChangeAboveAChildGivesItANewVersionReadOrNot) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& parent = world.CreateObject("parent", root);
    engine::SceneObject& child = world.CreateObject("child", parent);
    engine::SceneObject& elsewhere = world.CreateObject("elsewhere");
    child.GetTransform().SetLocalPosition({0, 0, 1});

    engine::Transform& seen = child.GetTransform();
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"parent turns", [&] { parent.GetTransform().SetLocalRotation(Turn(90)); }},
        {"parent turns again", [&] { parent.GetTransform().SetLocalRotation(Turn(180)); }},
        {"root moves",
         [&] {
             root.GetTransform().SetLocalPosition({5, 0, 0});
         }},
        {"root grows",
         [&] {
             root.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"parent moves to another root", [&] { parent.SetParent(&elsewhere, false); }},
        {"the new root turns", [&] { elsewhere.GetTransform().SetLocalRotation(Turn(-90)); }},
        {"the child itself moves",
         [&] {
             seen.SetLocalPosition({0, 0, 2});
         }},
    };
    std::vector<std::uint64_t> versions{seen.Version()};
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        for (std::uint64_t earlier : versions)
            EXPECT_NE(seen.Version(), earlier);
        versions.push_back(seen.Version());
    }
    // Read once at the end: the pose is that of the last chain, and reading keeps the version.
    ExpectNear(seen.Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(seen.Version(), versions.back());
    EXPECT_EQ(seen.Version(), versions.back()) << "nothing moved";
}

}  // namespace
