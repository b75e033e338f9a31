/*
 * Runs a fade as a coroutine that moves alpha a little every frame. The first pass raises it to 1
 * and calls the completion, then keeps looping at full cover until a scene load flips isFadeIn.
 * The load also starts another pass, and all passes share alpha, isFadeIn and the running_ count,
 * which decides when the object goes.
 */
#include "game/dialogs/Fader.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/dialogs/FadeLoadScene.h"

void Fader::OnFirstFrame() {
    if (!start)
        return;
    GetSceneObject().MarkSurviveSceneLoads();
    myCanvas = GetSceneObject().GetComponent<engine::CanvasGroup>();
    bg = GetSceneObject().GetComponent<engine::Image>();
    if (!myCanvas || !bg) {
        engine::Log::Warning("Something is missing please reimport the package.");
        return;
    }
    bg->SetColor(fadeColor);
    alpha = 0.f;
    myCanvas->SetAlpha(alpha);
    StartRoutine(FadeIt());
}

void Fader::OnEnable() {
    // The token is kept so that OnDisable can remove this very listener.
    sceneLoaded_ = GetWorld().SceneLoaded.AddListener(
        [this](engine::Scene& scene, engine::LoadMode mode) { OnSceneLoaded(scene, mode); });
}

void Fader::OnDisable() {
    GetWorld().SceneLoaded.RemoveListener(sceneLoaded_);
}

void Fader::OnSceneLoaded(engine::Scene&, engine::LoadMode) {
    // The pass that covered goes on too, so both lower the alpha: it clears twice as fast as it
    // came, and each pass reports its end.
    StartRoutine(FadeIt());
    // Setting this after StartRoutine is soon enough, as FadeIt reads it only after its first
    // NextFrame.
    isFadeIn = true;
}

engine::Routine Fader::FadeIt() {
    ++running_;
    const engine::Time& time = GetWorld().GetTime();
    double last = time.GameTime();
    while (true) {
        co_await engine::NextFrame();
        const auto dt = static_cast<float>(time.GameTime() - last);
        last = time.GameTime();
        lastTime = static_cast<float>(last);
        // With fadeDamp 0.5 and a step of 0.02 s, one pass moves alpha by 0.01, so two passes
        // lower it by 0.02 a frame.
        alpha =
            isFadeIn ? std::max(alpha - fadeDamp * dt, 0.f) : std::min(alpha + fadeDamp * dt, 1.f);
        if (myCanvas)
            myCanvas->SetAlpha(alpha);
        // Covered: the caller switches scenes behind the overlay.
        if (!isFadeIn && alpha >= 1.f && !startedLoading) {
            // Alpha stays at 1 for many frames while the scene loads; the flag keeps the
            // completion from running again.
            startedLoading = true;
            if (actionComplete)
                actionComplete();
        }
        if (isFadeIn && alpha <= 0.f)
            break;
    }
    --running_;
    FadeLoadScene::DoneFading();
    engine::Log::Info("Your scene has been loaded , and fading in has just ended");
    // The last pass to end destroys the object, so no other pass is still using it.
    if (running_ == 0)
        GetWorld().Destroy(GetSceneObject());
}
