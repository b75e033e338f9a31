/*
 * Prepares a world for loading scenes: the content comes first, because the champion, scenery and
 * draw-board templates are assigned to the database it yields, and a failed load returns before
 * anything is registered.
 */
#include "scenes/GameSetup.h"

#include "game/dialogs/DialogManager.h"
#include "game/gameplay/ContentLoader.h"
#include "game/gameplay/GameDatabase.h"
#include "scenes/BonusScene.h"
#include "scenes/ChampionTemplates.h"
#include "scenes/DialogTemplates.h"
#include "scenes/SceneList.h"
#include "scenes/SceneryTemplates.h"

namespace scenes {

GameDatabase* SetUpGame(engine::World& world, const std::filesystem::path& content,
                        std::string& error) {
    GameDatabase* db = ContentLoader::Load(world, content, error);
    if (!db)
        return nullptr;
    AssignChampionTemplates(*db);
    AssignSceneryTemplates(*db);
    RegisterDialogTemplates(world);
    // With no dialog manager the link is skipped and setup still continues.
    if (Orvane::DialogManager* dialogs = Orvane::DialogManager::Instance())
        dialogs->policyLink = db->policyLink;
    AssignDrawBoardTemplates(*db);
    RegisterScenes(world);
    return db;
}

}  // namespace scenes
