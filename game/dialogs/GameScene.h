#pragma once

#include "engine/Object.h"
#include "game/dialogs/BaseScene.h"

namespace engine {
class SceneObject;
}

namespace Orvane {

// The root of the game's own scenes: the back key with no pop-up open asks whether to quit.
class GameScene : public BaseScene {
public:
    engine::Ref<engine::SceneObject> quitPrompt;  // the "Quit game?" prompt

protected:
    void OnBaseBack() override;
};

}  // namespace Orvane
