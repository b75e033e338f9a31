#include "game/gameplay/HitEffect.h"

#include "game/gameplay/Champion.h"

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {
constexpr const char* kLumin = "_Lumin";
}  // namespace

void HitEffect::OnCreate() {
    SubscribeToChampion();
    engine::Renderer* reference = rends.empty() ? nullptr : rends.front().Get();
    if (!reference || !reference->SharedMaterial()) {
        engine::Log::Error(ToString() + " needs a first renderer with a material.");
        return;
    }
    baseLumin = reference->SharedMaterial()->GetFloat(kLumin);
}

void HitEffect::SubscribeToChampion() {
    Champion* champion =
        sufferDamageObjectEvent ? sufferDamageObjectEvent->GetComponent<Champion>() : nullptr;
    if (champion)
        champion->onSufferDamage.AddListener([self = engine::Ref<HitEffect>(this)](Champion&, int) {
            if (self)
                self->Play();
        });
}

void HitEffect::Play() {
    for (const auto& rend : rends)
        if (rend && rend->GetSceneObject().IsActiveInHierarchy())
            Flash(*rend);
    if (playAudioOnHit && audioSrc)
        audioSrc->Play();
}

void HitEffect::Flash(engine::Renderer& rend) {
    engine::Tween& running = flashes[&rend];
    running.Kill();
    rend.GetMaterial().SetFloat(kLumin, intensity);
    // The tween dies with the renderer, so the captured pointer never outlives it. The material
    // is looked up on every write: replacing the shared material drops the renderer's own copy.
    engine::Renderer* target = &rend;
    running = GetWorld()
                  .GetService<engine::Tweens>()
                  .FloatTo([target] { return target->GetMaterial().GetFloat(kLumin); },
                           [target](float lumin) { target->GetMaterial().SetFloat(kLumin, lumin); },
                           baseLumin, duration)
                  .SetEase(engine::Ease::QuadOut)
                  .SetTarget(engine::Ref<engine::Object>(target));
}
