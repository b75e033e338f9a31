#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "game/gameplay/GPBase.h"

class Champion;
class EnvironmentData;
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
// is empty and hands the gold to the result panel. It reaches the HUD only through the events
// below, which the scene wires to it; each is raised where the HUD is to hear of it, in order.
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

    // Level start: the pictures of the level's scenery and of the one after it.
    engine::Event<std::string> onCurrentEnvironment;
    engine::Event<std::string> onNextEnvironment;
    // Level start, on the first level of every scenery but the very first.
    engine::Event<const EnvironmentData&> onNewEnvironment;
    // Level start: the HUD may connect itself to the level now.
    engine::Event<> onLevelReady;
    // Level start, unless in test mode: the displayed (1-based) level number.
    engine::Event<int> onLevelTitle;
    // Whether the player's board has room for another unit: at the start and after every change.
    engine::Event<bool> onBoardRoom;
    // The fight has started.
    engine::Event<> onFightStarted;
    // The result of a fight, before its panel shows: won, damage dealt and required, whether the
    // level pays tenfold, and the 0-based level.
    engine::Event<bool, std::int64_t, std::int64_t, bool, int> onResult;
    // The won fight's level offers a bonus level (in place of the win panel).
    engine::Event<> onBonusLevelOffer;
    // The result panel of a fight shows: won or lost.
    engine::Event<bool> onShowResult;

protected:
    // Advances the projectiles in flight, every frame, fight or not.
    void OnFrame() override;
    // Puts up the level's scenery and gives the HUD its pictures; returns the scenery (nullptr
    // when the game has none).
    EnvironmentData* SetUpEnvironment(int level);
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
