#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

TEST(World, StoredSettingsReachTheDiskWhenTheAppPausesAndQuits) {
    HeadlessWorld headless;
    World& world = headless.World();
    const std::filesystem::path file = headless.DataDir() / "config" / "settings.json";
    world.Settings().SetInt("old_player", 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    world.SetAppPaused(true);
    EXPECT_TRUE(std::filesystem::exists(file));

    world.Settings().SetString("name", "Bolt");
    world.Quit();
    StoredSettings reread(file);
    reread.Load();
    EXPECT_EQ(reread.GetInt("old_player"), 1);
    EXPECT_EQ(reread.GetString("name"), "Bolt");
}

TEST(World, PersistentDataFolderIsMadeOnFirstUse) {
    HeadlessWorld headless;
    const auto path = headless.World().PersistentDataPath();
    EXPECT_EQ(path, headless.DataDir() / "data");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

struct Counter {
    explicit Counter(World& owner) : world(owner) {
        world.AddFrameHook(FramePhase::Begin, [this] { ++ticks; });
    }
    World& world;
    int ticks = 0;
};

TEST(World, ServicesAreMadeOnceAndHooksRunEveryFrameUntilRemoved) {
    HeadlessWorld headless;
    World& world = headless.World();
    Counter& counter = world.GetService<Counter>();
    EXPECT_EQ(&world.GetService<Counter>(), &counter);

    std::vector<std::string> order;
    int selfRemoving = 0;
    world.AddFrameHook(FramePhase::End, [&] { order.push_back("end"); });
    world.AddFrameHook(FramePhase::AfterFrame, [&] { order.push_back("after frame"); });
    selfRemoving = world.AddFrameHook(FramePhase::End, [&] {
        order.push_back("once");
        world.RemoveFrameHook(selfRemoving);
    });
    headless.Step(2);
    EXPECT_EQ(counter.ticks, 2);
    EXPECT_EQ(order,
              (std::vector<std::string>{"after frame", "end", "once", "after frame", "end"}));
}

}  // namespace
}  // namespace engine
