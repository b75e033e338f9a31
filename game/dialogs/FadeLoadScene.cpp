/*
 * Builds the overlay object for a fade in code and hands the work to its Fader. The flag
 * areWeFading lets one fade run at a time: Fade sets it, and the Fader clears it through
 * DoneFading when a pass ends.
 */
#include "game/dialogs/FadeLoadScene.h"

#include <limits>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/dialogs/Fader.h"

void FadeLoadScene::Fade(const std::string& scene, glm::vec4 col, float multiplier,
                         std::function<void()> actionComplete) {
    if (areWeFading) {
        engine::Log::Info("Already Fading");
        return;
    }
    engine::World& world = engine::World::Current();
    engine::SceneObject& object = world.CreateObject("Fader");
    // Over everything: the front-most sorting layer, at its highest order.
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortingLayerName(world.GetService<engine::UiSystem>().SortingLayers().back());
    canvas.SetSortingOrder(std::numeric_limits<int>::max());
    // Anchors from 0 to 1 on both axes stretch the overlay with its parent area.
    object.AddComponent<engine::RectTransform>().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    Fader& fader = object.AddComponent<Fader>();
    object.AddComponent<engine::CanvasGroup>();
    object.AddComponent<engine::Image>();
    // Fader reads these fields and looks up the canvas group and image on its first frame, so all
    // must be in place before then. A multiplier of 0.5 covers the screen in 2 seconds.
    fader.fadeScene = scene;
    fader.fadeDamp = multiplier;
    fader.fadeColor = col;
    fader.actionComplete = std::move(actionComplete);
    fader.start = true;
    areWeFading = true;
}

void FadeLoadScene::DoneFading() {
    areWeFading = false;
}
