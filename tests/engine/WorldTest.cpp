/*
 * Tests a World built by HeadlessWorld, covering when settings are written, how the data folder is
 * created, how services are made and how frame hooks are scheduled. Each test makes its own
 * HeadlessWorld and takes the World from it by reference, so no state passes between tests. The
 * hook tests append a label to a vector from each hook, call Step(2) to run two frames, then
 * compare the whole vector, which checks both order and count.
 */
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
    // SetInt alone must not create the file; the pause below does.
    EXPECT_FALSE(std::filesystem::exists(file));
    world.SetAppPaused(true);
    EXPECT_TRUE(std::filesystem::exists(file));

    world.Settings().SetString("name", "Bolt");
    world.Quit();
    // A separate StoredSettings loads from the file, so the values checked come from disk and not
    // from the world's memory.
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
        // The hook captures this, so the Counter must stay at the same address for as long as
        // frames run.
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
    // The lambda captures selfRemoving by reference because the id is assigned only after
    // AddFrameHook returns.
    selfRemoving = world.AddFrameHook(FramePhase::End, [&] {
        order.push_back("once");
        world.RemoveFrameHook(selfRemoving);
    });
    headless.Step(2);
    EXPECT_EQ(counter.ticks, 2);
    // AfterFrame hooks run before End hooks, although the End hook was added first; within End,
    // hooks run in the order added.
    EXPECT_EQ(order,
              (std::vector<std::string>{"after frame", "end", "once", "after frame", "end"}));
}

// A hook may add and remove hooks while the hooks of its step run: a removed one runs no more,
// not even later in the same step, and an added one first runs in the next pass of its step.
TEST(World, HooksAddedOrRemovedFromAHookChangeOnlyWhatIsStillToRun) {
    HeadlessWorld headless;
    World& world = headless.World();
    std::vector<std::string> order;
    int doomed = 0;
    bool added = false;
    world.AddFrameHook(FramePhase::End, [&] {
        order.push_back("first");
        // The second frame passes the same id again, so removing an already removed hook must do
        // no harm.
        world.RemoveFrameHook(doomed);
        if (added)
            return;
        added = true;
        // Enough hooks that the list must grow while this one runs.
        for (int i = 0; i < 16; ++i)
            world.AddFrameHook(FramePhase::End, [&order, i] {
                // Only one of the 16 hooks records, so "added" appears once, in frame two.
                if (i == 0)
                    order.push_back("added");
            });
    });
    doomed = world.AddFrameHook(FramePhase::End, [&] { order.push_back("doomed"); });
    world.AddFrameHook(FramePhase::End, [&] { order.push_back("last"); });
    headless.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last", "first", "last", "added"}));
}

}  // namespace
}  // namespace engine
