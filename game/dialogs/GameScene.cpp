/*
 * Shows the quit prompt, when one is set, on back.
 */
#include "game/dialogs/GameScene.h"

#include "engine/SceneObject.h"

namespace Orvane {

void GameScene::OnBaseBack() {
    if (quitPrompt)
        quitPrompt->SetActive(true);
}

}  // namespace Orvane
