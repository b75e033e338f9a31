#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"
#include "game/core/IProgressContent.h"
#include "game/core/SingletonAsset.h"

class ChampionOrigin;
class EnvironmentData;
class MergeDraw;
namespace engine {
class AudioClip;
}

// What a draw board template is built from: which of the 15 slots are in play, how close two
// slots must be to chain, and how strong the enemies are.
struct DrawBoardLook {
    int mergeMaxUnit = 5;          // enemies are of level mergeMaxUnit - 1
    std::vector<int> activeSlots;  // slot indices 0 to 14 that get a level-1 champion
    float neighborDistance = 1.6f;
    bool isDrawLine = true;
};

// A bonus (draw mode) level offered after the win of a displayed (1-based) level number.
struct BonusLevelData {
    int gameLevel = 0;
    DrawBoardLook drawBoard{};
    engine::Template<MergeDraw> drawBoardTemplate{};  // built from drawBoard with the scenes
};

// All tuning data of the game, loaded with it.
class GameDatabase : public SingletonAsset<GameDatabase>, public IProgressContent {
public:
    // Levels of one scenery: the scenery changes every tenth level.
    static constexpr int levelsPerEnvironment = 10;

    // The index of a 0-based level's scenery among `count` of them: (level / 10) mod count. A
    // negative level counts as level 0, and no sceneries give index 0.
    static int EnvironmentIndex(int level, int count);
    // Whether a level is the first of a scenery, the very first level excepted.
    static bool IsNewEnvironmentLevel(int level);

    // The enemy board of a level: entry min(level, count - 1); levels past the end replay the last.
    const std::string& EnemyBoard(int level) const;
    // The scenery of a 0-based level (see EnvironmentIndex); nullptr when there is none.
    EnvironmentData* EnvironmentOf(int level) const;
    // The scenery the HUD shows as coming after the one of a level; nullptr when there is none.
    EnvironmentData* NextEnvironmentOf(int level) const;
    // The first bonus record for the level after whose win it is offered, or nullptr.
    const BonusLevelData* BonusLevelOf(int level) const;
    // The health-bar colour of a team: the player's for team 0, the enemy's for any other.
    const glm::vec4& HPColorOf(int team) const;

    // The init_champion of every line, for the save record.
    std::vector<const engine::Object*> StartingChampions() const override;
    // glds[level], or nullptr past the list's ends, for the save record.
    const std::string* ListedEnemyBoard(int level) const override;

    std::vector<std::string> glds;  // enemy board of each level
    std::vector<BonusLevelData> bonusLevels;
    std::vector<engine::Ref<ChampionOrigin>> championOrigins;  // 0 melee, 1 ranged
    glm::vec4 playerHPColor{0.f, 1.f, 0.f, 1.f};
    glm::vec4 enemyHPColor{1.f, 0.f, 0.f, 1.f};
    engine::Ref<engine::AudioClip> winSound;
    engine::Ref<engine::AudioClip> loseSound;
    std::vector<engine::Ref<EnvironmentData>> environments;
    std::string storeLink;             // the store page the rate prompt opens
    std::string policyLink;            // the privacy policy the consent dialog opens
    std::optional<float> timeLoading;  // the loading bar's seconds, when the data sets them
};
