/*
 * Loads the scene named like this object and, when setActiveAfterLoad is set, drives the load with
 * a coroutine. That routine holds activation back, reports progress from elapsed time rather than
 * from the load itself, and makes the scene active at the end.
 */
#include "game/dialogs/SceneAutoLoad.h"

#include "engine/World.h"

void SceneAutoLoad::OnFirstFrame() {
    isLoaded = GetWorld().FindLoadedScene(GetName()) != nullptr;
    if (loadOnStart)
        LoadScene();
}

void SceneAutoLoad::LoadScene() {
    engine::World& world = GetWorld();
    const std::string& name = GetName();
    if (allowReload && isLoaded && autoUnload)
        if (engine::Scene* loaded = world.FindLoadedScene(name))
            world.UnloadScene(*loaded);
    // A scene already loaded is left as it is unless allowReload is set.
    if (!isLoaded || allowReload) {
        std::shared_ptr<engine::SceneLoad> operation =
            world.LoadSceneAsync(name, engine::LoadMode::Additive);
        isLoaded = true;
        if (operation && setActiveAfterLoad)
            StartRoutine(ActiveAfterLoad(operation));
    }
    if (!setActiveAfterLoad)
        return;
    // Activates a scene that was there already; for a fresh load ActiveAfterLoad does it once the
    // operation is done.
    if (engine::Scene* loaded = world.FindLoadedScene(name))
        world.SetActiveScene(*loaded);
}

engine::Routine SceneAutoLoad::ActiveAfterLoad(std::shared_ptr<engine::SceneLoad> operation) {
    operation->SetAllowActivation(false);
    float t = 0.f;
    while (true) {
        if (operation->IsDone()) {
            if (engine::Scene* loaded = GetWorld().FindLoadedScene(GetName()))
                GetWorld().SetActiveScene(*loaded);
            if (disableLoaderAfterLoadScene)
                GetSceneObject().SetActive(false);
            co_return;
        }
        // Both must hold: the load has reached its held point, and the time is up or skipped.
        if (operation->Progress() >= engine::SceneLoad::kHeldProgress &&
            (t >= minLoadingTime || skipMinLoadingTime)) {
            operation->SetAllowActivation(true);
            onLoadSuccess.Raise();
        }
        t += GetWorld().GetTime().DeltaTime();
        // After 3 of 6 seconds this reports 0.5.
        onLoadingProgress.Raise(t / minLoadingTime);
        co_await engine::NextFrame();
    }
}
