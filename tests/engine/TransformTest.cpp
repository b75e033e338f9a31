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

// A transform that only moved keeps its world turn and scale; every other change, of it or above
// it, read in between or not, works them out again. Whatever the history, the world values are
// those of a chain built from the same local values at once.
TEST(Transform, WorldValuesAreThoseOfAChainBuiltAtOnceWhateverChangedBefore) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    std::vector<engine::Transform*> chain;
    for (const char* name : {"root", "parent", "child"}) {
        engine::SceneObject& made = chain.empty()
                                        ? world.CreateObject(name)
                                        : world.CreateObject(name, chain.back()->GetSceneObject());
        chain.push_back(&made.GetTransform());
    }
    // The local values each level was last given.
    std::vector<glm::vec3> positions(3, glm::vec3(0.f));
    std::vector<float> turns(3, 0.f);
    std::vector<glm::vec3> scales(3, glm::vec3(1.f));
    using Change = std::function<void()>;
    auto move = [&](int level, glm::vec3 to) -> Change {
        return [&, level, to] { chain[level]->SetLocalPosition(positions[level] = to); };
    };
    auto turn = [&](int level, float degrees) -> Change {
        return
            [&, level, degrees] { chain[level]->SetLocalRotation(Turn(turns[level] = degrees)); };
    };
    auto grow = [&](int level, glm::vec3 scale) -> Change {
        return [&, level, scale] { chain[level]->SetLocalScale(scales[level] = scale); };
    };
    turn(0, 30)();
    grow(1, {2, 1, 3})();
    move(2, {1, 2, 3})();
    // The changes of a step come without a read between them.
    const std::vector<std::pair<std::string, std::vector<Change>>> steps = {
        {"the child moves", {move(2, {0, 1, 0})}},
        {"the child moves, then its parent turns", {move(2, {4, 0, 0}), turn(1, 45)}},
        {"the parent turns, then the child moves", {turn(1, -20), move(2, {0, 0, 5})}},
        {"the child moves, then grows", {move(2, {1, 1, 1}), grow(2, {3, 3, 3})}},
        {"the child moves, then turns", {move(2, {2, 0, 0}), turn(2, 60)}},
        {"the root moves and grows, the child moves",
         {move(0, {5, 0, 0}), grow(0, {0.5f, 2, 1}), move(2, {0, 3, 0})}},
        {"the parent moves, then the root turns", {move(1, {1, 0, 1}), turn(0, 90)}},
        {"the parent moves under a child that moved", {move(2, {0, 0, 1}), move(1, {3, 3, 3})}},
    };
    for (const auto& [name, changes] : steps) {
        SCOPED_TRACE(name);
        for (const Change& change : changes)
            change();
        std::vector<engine::Transform*> fresh;
        while (fresh.size() < chain.size()) {
            engine::Transform& twin =
                (fresh.empty() ? world.CreateObject("twin")
                               : world.CreateObject("twin", fresh.back()->GetSceneObject()))
                    .GetTransform();
            const std::size_t level = fresh.size();
            twin.SetLocalPosition(positions[level]);
            twin.SetLocalRotation(Turn(turns[level]));
            twin.SetLocalScale(scales[level]);
            fresh.push_back(&twin);
        }
        for (std::size_t level = 0; level < chain.size(); ++level) {
            EXPECT_EQ(chain[level]->Position(), fresh[level]->Position()) << level;
            EXPECT_EQ(chain[level]->Rotation(), fresh[level]->Rotation()) << level;
            EXPECT_EQ(chain[level]->LossyScale(), fresh[level]->LossyScale()) << level;
        }
        fresh.front()->GetSceneObject().Destroy();
    }
}

// Counts what a transform tells its watcher.
struct CountingWatcher : engine::TransformWatcher {
    int told = 0;
    void PoseChanged() override { ++told; }
};

// A change passes by the children that nobody read since the last one, which are stale already;
// whatever was read in between, children follow every change above them and each watcher is
// told once per pose it was shown.
TEST(Transform, ChildrenFollowEveryChangeAboveWhicheverWereRead) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& parent = world.CreateObject("parent", root);
    engine::SceneObject& child = world.CreateObject("child", parent);
    engine::SceneObject& grandchild = world.CreateObject("grandchild", child);
    engine::SceneObject& elsewhere = world.CreateObject("elsewhere");
    engine::SceneObject* late = nullptr;
    child.GetTransform().SetLocalPosition({0, 0, 1});
    grandchild.GetTransform().SetLocalPosition({1, 0, 0});
    CountingWatcher childWatcher;
    CountingWatcher grandchildWatcher;
    child.GetTransform().AddWatcher(childWatcher);
    grandchild.GetTransform().AddWatcher(grandchildWatcher);
    auto at = [](engine::SceneObject& object) { return object.GetTransform().Position(); };
    engine::Transform& moved = parent.GetTransform();

    struct Step {
        std::string name;
        std::function<void()> change;
        int childTold;  // in all, after the step
        int grandchildTold;
    };
    // Each step starts with everything read: the checks after the last one read it all.
    const std::vector<Step> steps = {
        {"the parent moves twice, nothing read between",
         [&] {
             moved.SetLocalPosition({1, 0, 0});
             moved.SetLocalPosition({2, 0, 0});
         },
         1, 1},
        {"the parent moves, only it is read, it turns",
         [&] {
             moved.SetLocalPosition({3, 0, 0});
             at(parent);
             moved.SetLocalRotation(Turn(90));
         },
         2, 2},
        {"the parent moves, only the child is read, the parent moves again",
         [&] {
             moved.SetLocalPosition({0, 0, 3});
             at(child);
             moved.SetLocalPosition({0, 0, 4});
         },
         4, 3},
        {"a child made and read under stale ones, the parent moves",
         [&] {
             moved.SetLocalPosition({1, 1, 1});
             late = &world.CreateObject("late", parent);
             late->GetTransform().SetLocalPosition({0, 1, 0});
             at(*late);
             moved.SetLocalPosition({2, 2, 2});
         },
         5, 4},
        {"the child moved to another root and back, read between",
         [&] {
             child.SetParent(&elsewhere, false);
             at(grandchild);
             child.SetParent(&parent, false);
         },
         7, 6},
        {"the root grows, then turns, nothing read between",
         [&] {
             root.GetTransform().SetLocalScale({2, 2, 2});
             root.GetTransform().SetLocalRotation(Turn(-90));
         },
         8, 7},
    };
    at(grandchild);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(childWatcher.told, step.childTold);
        EXPECT_EQ(grandchildWatcher.told, step.grandchildTold);
        ExpectNear(at(child), moved.TransformPoint({0, 0, 1}));
        ExpectNear(at(grandchild), child.GetTransform().TransformPoint({1, 0, 0}));
        if (late)
            ExpectNear(at(*late), moved.TransformPoint({0, 1, 0}));
    }
    child.GetTransform().RemoveWatcher(childWatcher);
    grandchild.GetTransform().RemoveWatcher(grandchildWatcher);
}

}  // namespace
