#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/gameplay/GPBase.h"

class Champion;
class GameDatabase;
class EnvironmentData;
class ITutorial;
class MergeChamp;
class Projectile;
namespace engine {
class AudioSource;
class ParticleEffect;
}  // namespace engine

// The battle scene's gameplay mode: builds both boards at the start of a level, keeps the save
// record's board string current while the player arranges, then runs the fight until one side
// is empty and hands the gold to the result panel.
class GPMerge : public GPBase {
public:
    // The game data.
    static GameDatabase* gameDB();

    void OnInitializationGame() override;
    void OnStartGame() override;
    void CheckGameLogic() override;
    void OnEndGame() override;

    // Shows the buy buttons exactly when the player's board has an empty slot.
    void CheckBoardFull();
    // Sum of the current health of a list.
    static std::int64_t GetTotalHP(const std::vector<engine::Ref<Champion>>& champList);
    // Turns a champion into a fighter of a team.
    void AddChampToList(Champion& champ, std::vector<engine::Ref<Champion>>& champList, int teamID);
    // Takes a champion out of the fight lists.
    void RemoveChampFromList(Champion& champ);
    // Writes the player's board into the save record (memory only).
    void SavePlayerBoard();
    // Rebuilds the player's board from the save record.
    void InitPlayerBoardFromSave();

    bool isTest = false;
    std::string testGLD;              // the enemy board in test mode
    engine::Ref<ITutorial> tutorial;  // the scene's first-run tutorial (may be none)
    engine::Ref<MergeChamp> playerBoard;
    engine::Ref<MergeChamp> enemyBoard;
    std::vector<engine::Ref<Champion>> playerChamps;
    std::vector<engine::Ref<Champion>> enemyChamps;
    std::vector<engine::Ref<Champion>> allChamps;
    std::vector<engine::Ref<Projectile>> allProjectiles;
    engine::Ref<engine::ParticleEffect> confetti;
    engine::Ref<engine::AudioSource> oneshotAudio;
    bool updateAllUnit = false;
    std::int64_t totalEnemyHP = 0;
    // The outcome, fixed in the pass that ends the fight: shots still in flight afterwards
    // change neither the result nor the payout.
    bool isWin = false;
    std::int64_t damageDealt = 0;  // enemy health taken by the end of the fight

protected:
    // Advances the projectiles in flight, every frame, fight or not.
    void OnFrame() override;
    // Puts up the level's scenery and gives the HUD its pictures; returns the scenery.
    EnvironmentData& SetUpEnvironment(int level);
    // Whether a won level opens the bonus-level offer instead of the win panel.
    virtual bool OffersBonusLevel(int level) const;

private:
    const std::vector<engine::Ref<Champion>>& OpponentsOf(const Champion& champion) const;
    void OnFireProjectile(Champion& p);
    void OnChampionDoAttack(Champion& p);
    void OnChampionDead(Champion& p);
    void ShowResult();
    static engine::Routine DisposeDead(engine::Ref<Champion> champion);
};
