#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "game/core/Singleton.h"

class GameDatabase;
class GLDBase;
class GPBase;
class GPMerge;

// The spine of a level: starts the scene's gameplay mode, runs its logic during the fight and
// moves between levels by loading scenes. One sits in every gameplay scene.
class GPExecutor : public Singleton<GPExecutor> {
public:
    // The game data.
    static GameDatabase* gameDB();
    // The running mode as the battle mode; nullptr, with an error line, when it is another kind.
    GPMerge* Gameplay() const;

    // Starts the fight (the start button) and reports the level start.
    void StartGame();
    // Loads the active scene again; the level stays.
    void Replay();
    // Advances the level by one and loads the battle scene.
    void NextLevel();
    // Sets the level and loads the battle scene.
    void PlayLevel(int x);
    // Loads the bonus scene; the level stays.
    void PlayBonusLevel();

    bool isTest = false;
    int gameplaySceneIndex = 1;
    int bonusLevelSceneIndex = 1;
    engine::Ref<GLDBase> defaultGLD;
    engine::Ref<GPBase> gameplay;  // the mode on the same object, found there when not set
    engine::Event<> onInitializationDone;
    float timePlayed = 0;  // game seconds since the first frame

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
};
