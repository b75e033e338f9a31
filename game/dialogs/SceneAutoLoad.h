#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "game/dialogs/ILoadingScreen.h"

namespace engine {
class SceneLoad;
}

// Loads a scene additively behind a loading screen and holds its activation back until the
// minimum loading time has passed (or the time is skipped from outside), reporting progress
// on the way. The scene to load is the one named like this behaviour's own scene object.
class SceneAutoLoad : public engine::Behaviour, public Orvane::ILoadingScreen {
public:
    // Loads the scene, or reloads it, as the settings below say; see the source for the order.
    void LoadScene();
    // Holds the load's activation back until the scene may appear, reporting progress every
    // frame, then makes it the active scene.
    engine::Routine ActiveAfterLoad(std::shared_ptr<engine::SceneLoad> operation);
    // onLoadingProgress, for the app-open advertisements of the loading screen.
    engine::Event<float>& LoadingProgress() override { return onLoadingProgress; }
    // Sets skipMinLoadingTime.
    void SkipMinLoadingTime() override { skipMinLoadingTime = true; }

    // Shortest time in seconds before the loaded scene may activate; also the divisor of the
    // progress reported.
    float minLoadingTime = 6.f;
    // Do not wait for the minimum time (set once an app-open advertisement has closed).
    bool skipMinLoadingTime = false;
    // Load on the first frame.
    bool loadOnStart = true;
    // Load again even when the scene is loaded already.
    bool allowReload = false;
    // Hold activation back, report progress, and make the loaded scene the active one.
    bool setActiveAfterLoad = false;
    // With allowReload, unload the loaded copy before loading again.
    bool autoUnload = true;
    // Deactivate this object once the loaded scene is active.
    bool disableLoaderAfterLoadScene = false;
    // Loading time over minLoadingTime, every frame of the loading routine (not clamped: above 1
    // when the scene takes longer than the minimum).
    engine::Event<float> onLoadingProgress;
    // Raised on every frame from the one that allows activation until the scene is active.
    engine::Event<> onLoadSuccess;

protected:
    // Notes whether the scene is loaded already, then loads it when loadOnStart.
    void OnFirstFrame() override;

    // The scene is loaded or loading.
    bool isLoaded = false;
};
