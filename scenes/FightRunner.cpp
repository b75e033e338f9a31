#include "scenes/FightRunner.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/InputDriver.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/gameplay/MergeDraw.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/SceneList.h"

namespace scenes {
namespace {

// Frames the drawing finger takes from one slot to the next.
constexpr int kDrawFrames = 6;
// Real seconds the merge may take before the fight must have started (it takes 1.6).
constexpr double kStartLimitSeconds = 10;

bool Shown(const engine::Ref<UIResult>& panel) {
    return panel && panel->GetSceneObject().IsActiveSelf();
}

// The result step either opens a panel or, after a win with a bonus level, the bonus offer.
bool ResultStepDone(const UIManager& hud) {
    return Shown(hud.winResult) || Shown(hud.loseResult) ||
           (hud.bonusLevelPopup && hud.bonusLevelPopup->IsActiveSelf());
}

// Runs a fight that has just started to its result panel (or the timeout) and reports it.
FightReport FollowFight(engine::World& world, GPMerge& mode, int level, double timeoutGameSeconds,
                        const std::function<bool()>& stop, bool outcomeOnly = false) {
    FightReport report;
    report.level = level;
    const std::uint64_t firstFrame = world.GetTime().FrameCount();
    const double start = world.GetTime().GameTime();
    UIManager& hud = *UIManager::Instance();
    // A timeout, or a stop asked for from outside (a quit signal), ends the run where it is.
    const auto timedOut = [&] {
        return world.GetTime().GameTime() - start > timeoutGameSeconds || (stop && stop());
    };
    // The fight, up to the pass that finds a side empty; what it ends with is the outcome, even
    // if a shot still in flight lands afterwards.
    while (mode.IsGameStared() && !timedOut())
        world.Step();
    report.damageRequired = mode.totalEnemyHP;
    report.damageDealt = mode.IsGameStared()
                             ? mode.totalEnemyHP - GPMerge::GetTotalHP(mode.enemyChamps)
                             : mode.damageDealt;
    report.playerSurvivors = static_cast<int>(mode.playerChamps.size());
    report.enemySurvivors = static_cast<int>(mode.enemyChamps.size());
    if (outcomeOnly) {
        report.frames = world.GetTime().FrameCount() - firstFrame;
        report.gameSeconds = world.GetTime().GameTime() - start;
        if (!mode.IsGameStared())
            report.result = mode.isWin ? FightReport::Result::Win : FightReport::Result::Lose;
        return report;
    }
    while (!ResultStepDone(hud) && !timedOut())
        world.Step();
    report.frames = world.GetTime().FrameCount() - firstFrame;
    report.gameSeconds = world.GetTime().GameTime() - start;
    if (!ResultStepDone(hud))
        return report;
    const bool won = mode.isWin;
    report.result = won ? FightReport::Result::Win : FightReport::Result::Lose;
    const engine::Ref<UIResult>& panel = won ? hud.winResult : hud.loseResult;
    report.earning = panel ? panel->earnBase : 0;
    return report;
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

    return FollowFight(world, *mode, setup.level, setup.timeoutGameSeconds, setup.stop,
                       setup.outcomeOnly);
}

std::optional<FightReport> RunBonusFight(engine::World& world, const BonusSetup& setup,
                                         std::string& error) {
    const GameDatabase& db = *GameDatabase::Instance();
    if (setup.bonus < 0 || setup.bonus >= static_cast<int>(db.bonusLevels.size())) {
        error = fmt::format("there are bonus levels 0 to {}", db.bonusLevels.size() - 1);
        return std::nullopt;
    }
    const int level = db.bonusLevels[static_cast<std::size_t>(setup.bonus)].gameLevel - 1;
    Kelm::SaveLoad::SaveFile().curGameLevel = level;
    world.GetService<engine::Random>().Seed(setup.seed);
    world.LoadScene(kBonusScene);
    GPMergeDraw* mode = world.FindObjectOfType<GPMergeDraw>();
    // Record K of the list, whatever the draw-mode tutorial would choose.
    mode->overrideByTool = true;
    mode->toolLevel = setup.bonus;
    world.Step(2);
    MergeDraw& board = *mode->drawBoard;
    const std::vector<int> path = setup.path.empty() ? board.LongestPath() : setup.path;
    if (!board.IsChain(path)) {
        error = fmt::format(
            "the path {} is not two or more occupied slots of bonus level {}, each next to the one "
            "before",
            fmt::join(path, ","), setup.bonus);
        return std::nullopt;
    }
    auto& driver = world.GetService<engine::InputDriver>();
    driver.PressAtWorld(board.slots[path.front()]->GetTransform().Position());
    for (std::size_t k = 1; k < path.size(); ++k)
        driver.DragToWorld(board.slots[path[k]]->GetTransform().Position(), kDrawFrames);
    driver.ReleaseAtWorld(board.slots[path.back()]->GetTransform().Position());
    driver.StepUntilDone();
    // The fight starts on its own once the merged champion is ready.
    const double released = world.GetTime().RealTime();
    while (!mode->IsGameStared() && world.GetTime().RealTime() - released < kStartLimitSeconds &&
           !(setup.stop && setup.stop()))
        world.Step();
    const Champion* merged = board.slots[path.back()]->Unit();
    FightReport report = FollowFight(world, *mode, level, setup.timeoutGameSeconds, setup.stop);
    report.mergedLevel = merged ? merged->Level() : 0;
    return report;
}

}  // namespace scenes
