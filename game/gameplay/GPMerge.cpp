/*
 * Runs a battle from board setup to result. Initialization restores the player's board from the
 * save and builds the enemy's from the level's board string; starting the fight moves the living
 * champions of both into the team lists and allChamps. Each logic pass then lets the champions
 * act, while their events come back here to strike, launch projectiles or leave the lists. An
 * empty team list ends the fight, which fixes the outcome at once and shows the result panel after
 * a delay.
 */
#include "game/gameplay/GPMerge.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/GameFormula.h"
#include "game/gameplay/ITutorial.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/Projectile.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace {

int CurrentLevel() {
    return Kelm::SaveLoad::SaveFile().curGameLevel;
}

// Champions of a board's slots that are alive, in slot order.
std::vector<Champion*> ChampionsOn(MergeChamp& board) {
    std::vector<Champion*> champions;
    for (const auto& slot : board.slots)
        if (slot && slot->HasUnit())
            champions.push_back(slot->Unit());
    return champions;
}

// Matches by address, not by value, and does nothing when the champion is not in the list.
void Remove(std::vector<engine::Ref<Champion>>& list, const Champion& champ) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& each) { return each.Get() == &champ; });
    if (found != list.end())
        list.erase(found);
}

}  // namespace

GameDatabase* GPMerge::gameDB() {
    return GameDatabase::Instance();
}

void GPMerge::OnInitializationGame() {
    InitPlayerBoardFromSave();
    // Attached only after the board is rebuilt, so changes raised during the rebuild are not
    // written back to the save.
    playerBoard->onBoardChange.AddListener(this, &GPMerge::SavePlayerBoard);
    const int level = CurrentLevel();
    GameDatabase& db = *gameDB();
    enemyBoard->DeserializePositioning(isTest ? testGLD : db.EnemyBoard(level));
    enemyBoard->SetActiveGround(false);

    EnvironmentData& environment = SetUpEnvironment(level);
    UIManager& hud = *UIManager::Instance();
    // Levels count from 0 and a scenery lasts ten of them, so level 10, titled 11, is the first to
    // announce a new one. Level 0 has no earlier scenery to differ from.
    if (level % 10 == 0 && level != 0)
        hud.NewEnvironmentPopup(environment);
    hud.Init();
    if (!isTest)
        hud.SetLevelTitle(level + 1);
    // While a tutorial step runs, it shows and hides the shop itself.
    if (!tutorial || !tutorial->CheckTutorial()) {
        playerBoard->onBoardChange.AddListener(this, &GPMerge::CheckBoardFull);
        CheckBoardFull();
    }
    PlayerSave::InitGold();
}

EnvironmentData& GPMerge::SetUpEnvironment(int level) {
    GameDatabase& db = *gameDB();
    EnvironmentData& environment = *db.EnvironmentOf(level);
    if (environment.envTemplate)
        environment.envTemplate.Instantiate();
    UIManager& hud = *UIManager::Instance();
    hud.SetCurrentEnvironmentImage(environment.icon);
    hud.SetNextEnvironmentImage(db.NextEnvironmentOf(level)->icon);
    return environment;
}

bool GPMerge::OffersBonusLevel(int level) const {
    return gameDB()->BonusLevelOf(level) != nullptr;
}

void GPMerge::OnStartGame() {
    // From here on GPExecutor calls CheckGameLogic, so the lists must be filled before this method
    // returns; otherwise the first pass would find a side empty and end the fight.
    isGameStarted = true;
    UIManager::Instance()->DeactiveAllMainMenuElement();
    playerBoard->SetActiveGround(false);
    enemyBoard->SetActiveGround(false);
    playerBoard->SetEnabled(false);
    for (Champion* champion : ChampionsOn(*playerBoard))
        AddChampToList(*champion, playerChamps, 0);
    for (Champion* champion : ChampionsOn(*enemyBoard))
        AddChampToList(*champion, enemyChamps, 1);
    // Taken once the enemies are activated and before the first pass, as the baseline from which
    // OnEndGame works out the damage dealt.
    totalEnemyHP = GetTotalHP(enemyChamps);
    // Makes the first pass put the champions into IDLE before they take their first step.
    updateAllUnit = true;
}

void GPMerge::CheckGameLogic() {
    // By index against the current length: a death during the pass shortens the list.
    for (std::size_t i = 0; i < allChamps.size(); ++i) {
        Champion* champion = allChamps[i].Get();
        // A Ref may have lost its champion, so an empty entry is passed over.
        if (!champion)
            continue;
        if (updateAllUnit)
            champion->state = Champion::State::IDLE;
        champion->BattleStep(OpponentsOf(*champion));
    }
    // Checked after the whole pass. Dead champions have already left the lists through
    // OnChampionDead, so an empty list means a beaten side.
    if (playerChamps.empty() || enemyChamps.empty())
        OnEndGame();
    updateAllUnit = false;
}

const std::vector<engine::Ref<Champion>>& GPMerge::OpponentsOf(const Champion& champion) const {
    return champion.teamID == 0 ? enemyChamps : playerChamps;
}

void GPMerge::OnFrame() {
    Projectile::AdvanceAll(allProjectiles);
}

void GPMerge::OnEndGame() {
    // Clears isGameStarted, which keeps GPExecutor from running another pass and ending the fight
    // twice.
    GPBase::OnEndGame();
    for (const auto& champion : allChamps) {
        if (!champion)
            continue;
        champion->DanceVictory();
        champion->SetActiveHPBar(false);
    }
    // Only the enemy list decides, so a pass that empties both sides counts as a win.
    isWin = enemyChamps.empty();
    // With 500 health at the start and 120 left on the standing enemies, this gives 380. On a win
    // the list is empty and the damage equals the full total.
    damageDealt = totalEnemyHP - GetTotalHP(enemyChamps);
    if (isWin && confetti)
        confetti->Play();
    GameDatabase& db = *gameDB();
    if (oneshotAudio)
        oneshotAudio->PlayOneShot(isWin ? db.winSound : db.loseSound);
    // Real time: the result follows even while an advertisement holds the game still.
    StartRoutine([](engine::Ref<GPMerge> mode) -> engine::Routine {
        // The Ref travels as a parameter because a coroutine keeps its parameters across the wait,
        // while captures would die with the temporary lambda. It is tested afterwards, since the
        // scene may have been replaced meanwhile.
        co_await engine::WaitRealSeconds(4.f);
        if (mode)
            mode->ShowResult();
    }(engine::Ref<GPMerge>(*this)));
}

void GPMerge::ShowResult() {
    const int level = CurrentLevel();
    UIManager& hud = *UIManager::Instance();
    if (isWin) {
        const bool bonus = GameFormula::HasBonus(level);
        // A win passes 1 of 1 where a loss passes the damage dealt and the enemies' total health.
        // The panel is filled even when the bonus offer opens in its place.
        if (hud.winResult)
            hud.winResult->UpdateResult(1, 1, bonus, level);
        if (OffersBonusLevel(level))
            hud.PopupBonusLevel();
        else if (hud.winResult)
            hud.winResult->GetSceneObject().SetActive(true);
        Orvane::AnalyticsManager::LogEventLevelPassed(level);
        Orvane::AnalyticsManager::LogEventLevelEngage(level, true);
        return;
    }
    if (hud.loseResult) {
        hud.loseResult->UpdateResult(damageDealt, totalEnemyHP, false, level);
        hud.loseResult->GetSceneObject().SetActive(true);
    }
    Orvane::AnalyticsManager::LogEventLevelFailed(level);
    Orvane::AnalyticsManager::LogEventLevelEngage(level, false);
}

void GPMerge::CheckBoardFull() {
    UIManager::Instance()->SetActiveBuyUnitGroup(playerBoard->GetFirstEmptySlot() != nullptr);
}

// Adds up in 64 bits and skips empty references; an empty list gives 0.
std::int64_t GPMerge::GetTotalHP(const std::vector<engine::Ref<Champion>>& champList) {
    std::int64_t total = 0;
    for (const auto& champion : champList)
        if (champion)
            total += champion->currHP;
    return total;
}

void GPMerge::AddChampToList(Champion& champ, std::vector<engine::Ref<Champion>>& champList,
                             int teamID) {
    champ.teamID = teamID;
    // The number is the champion's place in allChamps, counted across both teams: after three
    // player champions T0-0 to T0-2, the first enemy is T1-3.
    champ.GetSceneObject().SetName(fmt::format("T{}-{}", teamID, allChamps.size()));
    champ.Activate();
    champ.onDoAttack.AddListener(this, &GPMerge::OnChampionDoAttack);
    champ.onFireProjectile.AddListener(this, &GPMerge::OnFireProjectile);
    champ.onDead.AddListener(this, &GPMerge::OnChampionDead);
    champList.emplace_back(champ);
    allChamps.emplace_back(champ);
}

void GPMerge::RemoveChampFromList(Champion& champ) {
    Remove(allChamps, champ);
    // The team must still be the one AddChampToList set, as it selects the list to search.
    Remove(champ.teamID != 0 ? enemyChamps : playerChamps, champ);
}

void GPMerge::SavePlayerBoard() {
    PlayerSave::SavePlayerBoard(playerBoard->SerializePositioning());
}

void GPMerge::InitPlayerBoardFromSave() {
    playerBoard->DeserializePositioning(PlayerSave::GetPlayerBoard());
}

void GPMerge::OnFireProjectile(Champion& p) {
    // Nothing is tracked when the champion launches no projectile.
    if (Projectile* launched = p.LaunchProjectile())
        allProjectiles.emplace_back(*launched);
}

void GPMerge::OnChampionDoAttack(Champion& p) {
    p.StrikeTarget();
}

void GPMerge::OnChampionDead(Champion& p) {
    p.onDead.RemoveListener(this, &GPMerge::OnChampionDead);
    // Leaving the lists at once keeps the dead from being handed out as opponents and lets the
    // pass see an emptied side, while the body stays in the scene until DisposeDead hides it.
    RemoveChampFromList(p);
    p.onDoAttack.RemoveListener(this, &GPMerge::OnChampionDoAttack);
    p.onFireProjectile.RemoveListener(this, &GPMerge::OnFireProjectile);
    StartRoutine(DisposeDead(p));
    updateAllUnit = true;
}

engine::Routine GPMerge::DisposeDead(engine::Ref<Champion> champion) {
    if (champion)
        champion->SetActiveHPBar(false);
    co_await engine::WaitSeconds(10.f);
    // Tested again because the champion may have been destroyed during the ten seconds.
    if (champion)
        champion->GetSceneObject().SetActive(false);
}
