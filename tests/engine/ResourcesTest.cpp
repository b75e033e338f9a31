/*
 * Checks two small services of a headless world: a registry that makes objects from factories
 * stored under paths, and a network query whose answer can be replaced by a probe.
 */
#include <gtest/gtest.h>

#include "engine/Network.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(Resources, MakesWhatIsRegisteredAtAPathAndNothingElsewhere) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    auto& resources = world.GetService<engine::Resources>();
    // The factory has to accept a null parent, in which case it makes a root object.
    resources.Register(
        "UI/Box",
        {"Box", [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
             return parent ? w.CreateObject("Box", *parent) : w.CreateObject("Box");
         }});
    ASSERT_TRUE(resources.Contains("UI/Box"));
    engine::SceneObject* made = resources.Load("UI/Box").Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Box");

    // An unknown path gives a result that tests as false, plus an error in the log.
    EXPECT_FALSE(resources.Load("UI/Missing"));
    EXPECT_TRUE(
        headless.LogLines().Contains(engine::LogLevel::Error, "No resource at 'UI/Missing'"));
}

TEST(Network, AnswersOnlineUntilAProbeSaysOtherwise) {
    testing_support::HeadlessWorld headless;
    auto& network = headless.World().GetService<engine::Network>();
    EXPECT_TRUE(network.InternetAvailable()) << "headless runs never depend on the machine";
    network.SetProbe([] { return false; });
    EXPECT_FALSE(network.InternetAvailable());
    // Setting a null probe brings the default answer back.
    network.SetProbe(nullptr);
    EXPECT_TRUE(network.InternetAvailable());
}

}  // namespace
