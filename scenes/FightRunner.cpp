#include "scenes/FightRunner.h"

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/SceneList.h"

namespace scenes {
namespace {

bool Shown(const engine::Ref<UIResult>& panel) {
    return panel && panel->GetSceneObject().IsActiveSelf();
}

// The result step either opens a panel or, after a win with a bonus level, the bonus offer.
bool ResultStepDone(const UIManager& hud) {
    return Shown(hud.winResult) || Shown(hud.loseResult) ||
           (hud.bonusLevelPopup && hud.bonusLevelPopup->IsActiveSelf());
}

}  // namespace

FightReport RunFight(engine::World& world, const FightSetup& setup) {
    Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
    save.curGameLevel = setup.level;
    save.player_board = setup.playerBoard;
    world.GetService<engine::Random>().Seed(setup.seed);
    world.LoadScene(kMainScene);
    GPMerge* mode = world.FindObjectOfType<GPMerge>();
    if (setup.enemyBoard) {
        mode->isTest = true;
        mode->testGLD = *setup.enemyBoard;
    }
    // The first frame builds the boards, the next one starts their champions (full health,
    // projectile pools); the player could press start from then on.
    world.Step(2);
    GPExecutor::Instance()->StartGame();

    FightReport report;
    report.level = setup.level;
    const std::uint64_t firstFrame = world.GetTime().FrameCount();
    const double start = world.GetTime().GameTime();
    UIManager& hud = *UIManager::Instance();
    const auto timedOut = [&] {
        return world.GetTime().GameTime() - start > setup.timeoutGameSeconds;
    };
    // The fight, up to the pass that finds a side empty; what it ends with is the outcome, even
    // if a shot still in flight lands afterwards.
    while (mode->IsGameStared() && !timedOut())
        world.Step();
    report.damageRequired = mode->totalEnemyHP;
    report.damageDealt = mode->IsGameStared()
                             ? mode->totalEnemyHP - GPMerge::GetTotalHP(mode->enemyChamps)
                             : mode->damageDealt;
    report.playerSurvivors = static_cast<int>(mode->playerChamps.size());
    report.enemySurvivors = static_cast<int>(mode->enemyChamps.size());
    while (!ResultStepDone(hud) && !timedOut())
        world.Step();
    report.frames = world.GetTime().FrameCount() - firstFrame;
    report.gameSeconds = world.GetTime().GameTime() - start;
    if (!ResultStepDone(hud))
        return report;
    const bool won = mode->isWin;
    report.result = won ? FightReport::Result::Win : FightReport::Result::Lose;
    const engine::Ref<UIResult>& panel = won ? hud.winResult : hud.loseResult;
    report.earning = panel ? panel->earnBase : 0;
    return report;
}

}  // namespace scenes
