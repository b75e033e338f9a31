/*
 * Drives the scene's gameplay mode: it is looked up on creation, given its level data and
 * initialized on the first frame, and its logic then runs in each frame in which its fight is on.
 * Level changes write the save record first and load a scene last, so the next scene's mode reads
 * the new level from the record.
 */
#include "game/gameplay/GPExecutor.h"

#include "engine/World.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GLDBase.h"
#include "game/gameplay/GPBase.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/GameFormula.h"

#include <algorithm>

GameDatabase* GPExecutor::gameDB() {
    return GameDatabase::Instance();
}

GPMerge* GPExecutor::Gameplay() const {
    auto* mode = dynamic_cast<GPMerge*>(gameplay.Get());
    // The cast gives nullptr both when no mode is set and when it is of another kind, so callers
    // must check the result.
    if (!mode)
        engine::Log::Error("GPExecutor's gameplay mode is not the battle mode on " +
                           GetSceneObject().ToString());
    return mode;
}

void GPExecutor::OnCreate() {
    if (!gameplay)
        gameplay = GetSceneObject().GetComponent<GPBase>();
}

void GPExecutor::OnFirstFrame() {
    if (!gameplay) {
        engine::Log::Error("GPExecutor has no gameplay mode on " + GetSceneObject().ToString());
        return;
    }
    // Set before initialization, so the mode can already reach its level data there.
    gameplay->gld = defaultGLD;
    gameplay->OnInitializationGame();
    onInitializationDone.Raise();
}

void GPExecutor::OnFrame() {
    // The mode raises and clears this flag itself, so the logic stops with the frame after the one
    // that ends the fight.
    if (gameplay && gameplay->isGameStarted)
        gameplay->CheckGameLogic();
    timePlayed += GetWorld().GetTime().DeltaTime();
}

void GPExecutor::StartGame() {
    if (gameplay)
        gameplay->OnStartGame();
    Orvane::AnalyticsManager::LogEventLevelStart(Kelm::SaveLoad::SaveFile().curGameLevel);
}

void GPExecutor::Replay() {
    // The loss payout reaches the disk at once, like every other change between levels.
    if (Kelm::SaveLoad::IsExist())
        Kelm::SaveLoad::SaveNow();
    GetWorld().LoadScene(GetWorld().ActiveScene().BuildIndex());
}

void GPExecutor::NextLevel() {
    if (Kelm::SaveLoad::IsExist()) {
        Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
        // The last level the formulas pay for is played again and again.
        save.curGameLevel = std::min(save.curGameLevel + 1, GameFormula::maxGameLevel);
        Orvane::AnalyticsManager::LogEventLevelEngagePassed(save.curGameLevel);
        // Saved now, not only on pause and quit, so a crash loses no finished level.
        Kelm::SaveLoad::SaveNow();
    }
    GetWorld().LoadScene(gameplaySceneIndex);
}

void GPExecutor::PlayLevel(int x) {
    if (Kelm::SaveLoad::IsExist()) {
        // Out-of-range requests are pulled to the nearest end: -3 plays level 0, and a number
        // above maxGameLevel plays maxGameLevel.
        Kelm::SaveLoad::SaveFile().curGameLevel = std::clamp(x, 0, GameFormula::maxGameLevel);
        Kelm::SaveLoad::SaveNow();
    }
    GetWorld().LoadScene(gameplaySceneIndex);
}

void GPExecutor::PlayBonusLevel() {
    GetWorld().LoadScene(bonusLevelSceneIndex);
}
