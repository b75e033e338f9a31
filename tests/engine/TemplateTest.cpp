/*
 * Builds instances through a template's function and checks that each call gives a new object
 * under the given parent, and that a failing or absent function gives null.
 */
#include "engine/Template.h"

#include <gtest/gtest.h>

#include "support/HeadlessWorld.h"

namespace engine {
namespace {

class Unit : public Behaviour {
public:
    int hp = 0;
    // Starts at -1, so a creation hook that never ran can't pass for one that saw hp at 0.
    int hpSeenOnCreate = -1;

protected:
    void OnCreate() override { hpSeenOnCreate = hp; }
};

TEST(Template, InstancesAreFreshCopiesWhoseFieldsAreSetBeforeCreation) {
    testing_support::HeadlessWorld headless;
    Template<Unit> knight("Knight", [](World& world, SceneObject* parent) -> Unit& {
        SceneObject& root =
            parent ? world.CreateObject("Knight", *parent) : world.CreateObject("Knight");
        world.CreateObject("Body", root);
        Unit& unit = root.AddComponent<Unit>();
        // Set after AddComponent has returned, yet OnCreate must see 120, so creation has to wait
        // until this function is done.
        unit.hp = 120;
        return unit;
    });
    SceneObject& board = headless.World().CreateObject("board");
    Unit* first = knight.Instantiate(&board);
    Unit* second = knight.Instantiate(&board);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->hpSeenOnCreate, 120);
    EXPECT_EQ(first->GetSceneObject().Parent(), &board);
    EXPECT_NE(first->GetSceneObject().FindChild("Body"), nullptr);

    // The exception must not reach the caller: it becomes null plus one error line that carries
    // its text.
    Template<Unit> broken(
        "Broken", [](World&, SceneObject*) -> Unit& { throw std::runtime_error("no model"); });
    EXPECT_EQ(broken.Instantiate(), nullptr);
    EXPECT_EQ(Template<Unit>().Instantiate(), nullptr);
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Error,
                                             "Template 'Broken' failed to build: no model"));
}

}  // namespace
}  // namespace engine
