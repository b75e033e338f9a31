/*
 * Ties the loading screen to the app-open advertisements in both directions. Progress reports from
 * the screen go to AppOpenAdManager as chances to show one, and the message that it was closed
 * comes back to cut the screen's minimum loading time short. Both subscriptions are made on the
 * first frame, after OnCreate has settled which screen is meant, and are undone in OnDestroy.
 */
#include "game/ads/LoadOpenAdsAfterLoadFlashScreen.h"

#include "engine/SceneObject.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "game/dialogs/ILoadingScreen.h"

namespace Orvane::Ads {

void LoadOpenAdsAfterLoadFlashScreen::OnCreate() {
    if (sceneAutoLoad)
        return;
    for (engine::Behaviour* behaviour : GetSceneObject().GetComponents<engine::Behaviour>())
        if (dynamic_cast<ILoadingScreen*>(behaviour)) {
            // The first behaviour that is an ILoadingScreen wins; with none, the reference stays
            // empty and the calls to the screen are skipped.
            sceneAutoLoad = behaviour;
            return;
        }
}

ILoadingScreen* LoadOpenAdsAfterLoadFlashScreen::LoadingScreen() const {
    return dynamic_cast<ILoadingScreen*>(sceneAutoLoad.Get());
}

void LoadOpenAdsAfterLoadFlashScreen::OnFirstFrame() {
    if (ILoadingScreen* screen = LoadingScreen())
        progressListener = screen->LoadingProgress().AddListener([](float) {
            // Looked up on each report, so a report that comes while there is no controller is
            // simply passed over.
            if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance())
                appOpen->ShowAOAIfLoadedInLoadingTime();
        });
    GameUtils::AddHandler<GameMessages::AppOpenAdMessage>(
        this, &LoadOpenAdsAfterLoadFlashScreen::HandleAppOpenAdMessage);
}

void LoadOpenAdsAfterLoadFlashScreen::OnDestroy() {
    if (ILoadingScreen* screen = LoadingScreen())
        screen->LoadingProgress().RemoveListener(progressListener);
    GameUtils::RemoveHandler<GameMessages::AppOpenAdMessage>(
        this, &LoadOpenAdsAfterLoadFlashScreen::HandleAppOpenAdMessage);
}

void LoadOpenAdsAfterLoadFlashScreen::HandleAppOpenAdMessage(
    const GameMessages::AppOpenAdMessage& msg) {
    // Other states leave the minimum loading time in force.
    if (msg.AppOpenAdState == AppOpenAdState::CLOSED)
        SkipFlashScreen();
}

void LoadOpenAdsAfterLoadFlashScreen::SkipFlashScreen() {
    if (ILoadingScreen* screen = LoadingScreen())
        screen->SkipMinLoadingTime();
}

}  // namespace Orvane::Ads
