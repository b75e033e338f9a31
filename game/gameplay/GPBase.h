#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class GLDBase;
class GPExecutor;

// A gameplay mode, driven by the scene's game-flow controller.
class GPBase : public engine::Behaviour {
public:
    // Prepares the level; called on the controller's first frame.
    virtual void OnInitializationGame() {}
    // Starts the fight.
    virtual void OnStartGame() { isGameStarted = true; }
    // One pass of the fight's logic, every frame while it runs.
    virtual void CheckGameLogic() {}
    // Stops game time.
    virtual void OnPauseGame();
    // Ends the fight.
    virtual void OnEndGame() { isGameStarted = false; }

    // True from the start of the fight to its end.
    bool IsGameStared() const { return isGameStarted; }
    // Stores the level data.
    void LoadGPData(GLDBase* dat);

protected:
    friend class GPExecutor;

    engine::Ref<GLDBase> gld;
    bool isGameStarted = false;
};
