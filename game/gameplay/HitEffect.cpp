/*
 * Keeps a champion's hit flash in two linked records: a group per hit, holding its renderers and
 * one shared fade, and a map from each renderer to its current group. Play starts a new group, and
 * Flash first takes each renderer out of its older group so that two fades never write the same
 * material. OnCreate has to read the resting brightness first, because the fades end on it.
 */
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
// Written to every flashing renderer each frame of the fade.
const engine::MaterialProperty kLumin("_Lumin");
}  // namespace

void HitEffect::OnCreate() {
    SubscribeToChampion();
    // The shared material is read because flashes write only to each renderer's own material.
    // Without it baseLumin stays 0.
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
    if (GetWorld().IsDrawn())
        Flash();
    if (playAudioOnHit && audioSrc)
        audioSrc->Play();
}

void HitEffect::Flash() {
    auto group = std::make_shared<FlashGroup>();
    // Renderers that are gone or inactive are skipped and keep any flash they already have.
    for (const auto& rend : rends) {
        if (!rend || !rend->GetSceneObject().IsActiveInHierarchy())
            continue;
        // This must come before the map entry is replaced below: that entry may be the old group's
        // last owner, and its fade works through a plain pointer to the group.
        StopFlash(*rend);
        rend->GetMaterial().SetFloat(kLumin, intensity);
        group->members.push_back(rend);
        flashes[rend.Get()] = group;
    }
    if (!group->members.empty()) {
        // The map of flashes owns the group; the fade stops before the group goes, and members
        // whose renderer is gone are passed over.
        FlashGroup* shared = group.get();
        group->fade =
            GetWorld()
                .GetService<engine::Tweens>()
                .FloatTo(
                    [shared] {
                        for (const auto& member : shared->members)
                            if (member)
                                return member->GetMaterial().GetFloat(kLumin);
                        return 0.f;
                    },
                    [shared](float lumin) { SetLumin(*shared, lumin); }, baseLumin, duration)
                .SetEase(engine::Ease::QuadOut)
                .SetTarget(engine::Ref<engine::Object>(this));
    }
}

void HitEffect::StopFlash(const engine::Renderer& rend) {
    auto it = flashes.find(&rend);
    if (it == flashes.end())
        return;
    FlashGroup& group = *it->second;
    std::erase_if(group.members, [&](const engine::Ref<engine::Renderer>& member) {
        return !member || member.Get() == &rend;
    });
    // With renderers left, the old fade runs on for them alone.
    if (group.members.empty())
        group.fade.Kill();
}

void HitEffect::SetLumin(const FlashGroup& group, float lumin) {
    for (const auto& member : group.members)
        if (member)
            member->GetMaterial().SetFloat(kLumin, lumin);
}
