/*
 * Forwards a champion slot's visual and sound cues to the scene objects, effects and audio source
 * wired to it, skipping whichever is not set.
 */
#include "game/gameplay/MergeChampSlot.h"

#include "engine/AudioSource.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"

namespace {

void Play(const engine::Ref<engine::ParticleEffect>& effect) {
    if (effect)
        effect->Play();
}

}  // namespace

void MergeChampSlot::SetActiveGround(bool value) {
    if (ground)
        ground->SetActive(value);
}

void MergeChampSlot::SetActiveHighlight(bool value) {
    if (highlight)
        highlight->SetActive(value);
}

void MergeChampSlot::PlayPlacedSmokeVFX() {
    Play(placedSmokeVFX);
}

void MergeChampSlot::PlayAppearVFX() {
    Play(appearVFX);
}

void MergeChampSlot::PlayMergeVFX() {
    Play(mergeVFX);
}

void MergeChampSlot::PlayPlacedSFX() {
    if (placedSFX)
        placedSFX->Play();
}

void MergeChampSlot::Init() {
    MergeSlot<Champion>::Init();
    // Runs from OnFirstFrame, so showGround overrides any SetActiveGround call made before that
    // frame.
    SetActiveGround(showGround);
}
