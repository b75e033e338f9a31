/*
 * Drives the game-flow controller through replays, level changes, a bonus level and a whole fight
 * in a headless world. A recording mode sits beside the controller on the same object and writes
 * the saved level at each initialisation, and the number of logic passes, into a record that
 * outlives scene changes. Requests go through the controller's global instance. A scene change
 * shows only after the world is stepped, so the tests step before they look at the new scene.
 */
#include "game/gameplay/GPExecutor.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GPBase.h"
#include "game/gameplay/GameFormula.h"
#include "support/HeadlessWorld.h"

namespace {

// A gameplay mode that records what the controller does to it.
struct Probe {
    std::vector<int> levelsSeen;  // the save record's level at each initialisation
    int logicPasses = 0;
};

class ProbeMode : public GPBase {
public:
    explicit ProbeMode(Probe& probe) : probe_(probe) {}
    // Reads the level while the new scene initialises, so a level saved only after the load would
    // show up here as the old number.
    void OnInitializationGame() override {
        probe_.levelsSeen.push_back(Kelm::SaveLoad::SaveFile().curGameLevel);
    }
    // The third pass ends the game from inside the pass itself, so any further call would push the
    // count beyond 3.
    void CheckGameLogic() override {
        ++probe_.logicPasses;
        if (probe_.logicPasses == 3)
            OnEndGame();
    }

private:
    Probe& probe_;
};

struct GameFlow {
    // Declared before the world and so destroyed after it: the modes living in the world hold a
    // reference to this record.
    Probe probe;
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();

    GameFlow() {
        // Both playable scenes share this builder. The indices follow the order of registration
        // below: Loading is 0, Battle 1 and Bonus 2.
        auto gameplayScene = [this](engine::Scene&) {
            engine::SceneObject& spine = world.CreateObject("GamePlay");
            spine.AddComponent<ProbeMode>(probe);
            GPExecutor& executor = spine.AddComponent<GPExecutor>();
            executor.gameplaySceneIndex = 1;
            executor.bonusLevelSceneIndex = 2;
        };
        world.RegisterScene("Loading", [](engine::Scene&) {});
        world.RegisterScene("Battle", gameplayScene);
        world.RegisterScene("Bonus", gameplayScene);
        world.LoadScene("Battle");
        headless.Step();
    }
    int Level() { return Kelm::SaveLoad::SaveFile().curGameLevel; }
    std::string Active() { return world.ActiveScene().GetName(); }
};

TEST(GameFlow, NextLevelAdvancesOnceAndSavesBeforeTheSceneLoadsReplayKeepsTheLevel) {
    GameFlow flow;
    EXPECT_EQ(flow.probe.levelsSeen, std::vector<int>{0});
    GPExecutor::Instance()->Replay();
    flow.headless.Step();
    EXPECT_EQ(flow.probe.levelsSeen, (std::vector<int>{0, 0}));

    GPExecutor::Instance()->NextLevel();
    flow.headless.Step();
    EXPECT_EQ(flow.probe.levelsSeen, (std::vector<int>{0, 0, 1}))
        << "the new scene reads the new level";
    Kelm::GameSaveFile onDisk;
    ASSERT_TRUE(Kelm::GameSaveFileExtend::Load(onDisk, "gamesave.gd"));
    EXPECT_EQ(onDisk.curGameLevel, 1) << "a level change reaches the disk at once";

    GPExecutor::Instance()->PlayLevel(7);
    flow.headless.Step();
    EXPECT_EQ(flow.probe.levelsSeen.back(), 7);
}

TEST(GameFlow, AReplaySavesTheLossPayoutAtOnce) {
    GameFlow flow;
    Kelm::SaveLoad::SaveFile().SetGold(123);
    GPExecutor::Instance()->Replay();
    // No step comes between the replay and this read, so the gold must already be written by the
    // call itself, not by the scene that loads afterwards.
    Kelm::GameSaveFile onDisk;
    ASSERT_TRUE(Kelm::GameSaveFileExtend::Load(onDisk, "gamesave.gd"));
    EXPECT_EQ(onDisk.Gold(), 123);
}

TEST(GameFlow, TheLevelStaysWithinWhatTheFormulasPay) {
    GameFlow flow;
    GPExecutor::Instance()->PlayLevel(GameFormula::maxGameLevel);
    flow.headless.Step();
    GPExecutor::Instance()->NextLevel();
    flow.headless.Step();
    EXPECT_EQ(flow.Level(), GameFormula::maxGameLevel) << "the top level is played again";
    // Requests outside the range are clamped to the nearest end: -1 plays level 0, and one above
    // the top plays the top level.
    for (const int asked : {-1, GameFormula::maxGameLevel + 1}) {
        GPExecutor::Instance()->PlayLevel(asked);
        flow.headless.Step();
        EXPECT_EQ(flow.probe.levelsSeen.back(), asked < 0 ? 0 : GameFormula::maxGameLevel);
    }
}

// If the bonus scene counted as a level of its own, the final check would read 2 instead of 1.
TEST(GameFlow, ABonusLevelKeepsTheLevelAndTheNextLevelAfterItAdvancesOnce) {
    GameFlow flow;
    GPExecutor::Instance()->PlayBonusLevel();
    flow.headless.Step();
    EXPECT_EQ(flow.Active(), "Bonus");
    EXPECT_EQ(flow.Level(), 0);
    GPExecutor::Instance()->NextLevel();
    flow.headless.Step();
    EXPECT_EQ(flow.Active(), "Battle");
    EXPECT_EQ(flow.Level(), 1);
}

TEST(GameFlow, TheLogicRunsOnlyFromTheStartOfTheFightUntilItsEnd) {
    GameFlow flow;
    flow.headless.Step(5);
    EXPECT_EQ(flow.probe.logicPasses, 0);
    GPExecutor::Instance()->StartGame();
    flow.headless.Step(10);
    EXPECT_EQ(flow.probe.logicPasses, 3) << "the pass that ends the fight is the last";
    EXPECT_TRUE(flow.headless.LogLines().Contains(engine::LogLevel::Info,
                                                  "LogAnalyticsEvent IsFirebaseReady() = false"))
        << "the level start goes to analytics, which is not ready";
    // The clock also runs before the fight starts and after it ends: 1 frame in the fixture, 5
    // while waiting and 10 after the start make 16 frames of 1/60 s.
    EXPECT_NEAR(GPExecutor::Instance()->timePlayed, 16.f / 60.f, 1e-4f);
}

}  // namespace
