/*
 * Sets up a bonus level and leaves the fight to the battle mode it derives from. Initialization
 * replaces the base version completely: it picks a draw board, instantiates it with an enemy
 * layout, and points playerBoard and enemyBoard at the MergeChamp on each. Both boards are then
 * filled from the melee line. The draw board's merge event starts the fight, and the inherited
 * OnStartGame collects the champions from those two boards.
 */
#include "game/gameplay/GPMergeDraw.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/ITutorial.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeDraw.h"
#include "game/ui/UIManager.h"

namespace {

constexpr const char* kBonusTitle = "BONUS LEVEL";

// Fills every active slot of a board with champions of one template, in slot order.
void FillActiveSlots(MergeChamp& board, const engine::Template<Champion>& champ) {
    for (const auto& slot : board.slots)
        if (slot && slot->GetSceneObject().IsActiveInHierarchy())
            board.AddChampionAtSlot(champ, slot.Get());
}

// The champion template of a level of the melee line, or nullptr.
const engine::Template<Champion>* MeleeTemplate(const GameDatabase& db, int level) {
    if (db.championOrigins.empty() || !db.championOrigins[0])
        return nullptr;
    // Levels count from 1 but the tree from 0, so level 1 is entry 0. A level outside the tree
    // gives nullptr, and the caller then leaves that board unfilled.
    const auto& tree = db.championOrigins[0]->upgradeTree;
    if (level < 1 || level > static_cast<int>(tree.size()) || !tree[level - 1])
        return nullptr;
    return &tree[level - 1]->champTemplate;
}

}  // namespace

const GPMergeDraw::DrawTemplate* GPMergeDraw::ChosenTemplate(bool tutorialDue) const {
    if (!playerPositioning.empty() && (isTest || overrideByTool)) {
        const int count = static_cast<int>(playerPositioning.size());
        const int pick = isTest ? Kelm::SaveLoad::SaveFile().curGameLevel : toolLevel;
        // The double modulo keeps negative picks in range: with 3 boards, -1 gives -1, then 2, and
        // picks the last board, while 4 wraps to 1.
        return &playerPositioning[((pick % count) + count) % count];
    }
    const GameDatabase& db = *gameDB();
    const BonusLevelData* record = db.BonusLevelOf(Kelm::SaveLoad::SaveFile().curGameLevel);
    if (record && !tutorialDue)
        return &record->drawBoardTemplate;
    // Reached when a tutorial is due or the level has no record of its own.
    return db.bonusLevels.empty() ? nullptr : &db.bonusLevels.front().drawBoardTemplate;
}

void GPMergeDraw::OnInitializationGame() {
    const bool tutorialDue = tutorial && tutorial->CheckDrawModeTutorial();
    const DrawTemplate* chosen = ChosenTemplate(tutorialDue);
    drawBoard = chosen ? chosen->Instantiate() : nullptr;
    enemyLayout = enemyPositioning.empty() ? nullptr : enemyPositioning.front().Instantiate();
    // Without both layouts there are no boards to fill, so setup stops before the scenery, the
    // title and the merge listener.
    if (!drawBoard || !enemyLayout) {
        engine::Log::Error("The bonus level has no draw board or no enemy layout to play");
        return;
    }
    playerBoard = drawBoard->GetSceneObject().GetComponent<MergeChamp>();
    enemyBoard = enemyLayout->GetSceneObject().GetComponent<MergeChamp>();
    const GameDatabase& db = *gameDB();
    if (const auto* levelOne = MeleeTemplate(db, 1))
        FillActiveSlots(*playerBoard, *levelOne);
    // A mergeMaxUnit of 5 fills the enemy side with level 4 champions, taken from entry 3 of the
    // tree.
    if (const auto* enemy = MeleeTemplate(db, drawBoard->mergeMaxUnit - 1))
        FillActiveSlots(*enemyBoard, *enemy);
    enemyBoard->SetActiveGround(false);
    // Holds a Ref rather than a bare pointer, so a merge reported after the mode is gone does
    // nothing. The fight starts directly on the mode, without passing through GPExecutor's
    // StartGame.
    drawBoard->onMergeDone.AddListener([mode = engine::Ref<GPMergeDraw>(*this)](Champion&) {
        if (mode)
            mode->OnStartGame();
    });

    SetUpEnvironment(Kelm::SaveLoad::SaveFile().curGameLevel);
    UIManager::Instance()->SetLevelTitle(std::string(kBonusTitle));
    PlayerSave::InitGold();
}

bool GPMergeDraw::OffersBonusLevel(int level) const {
    (void)level;
    return false;
}
