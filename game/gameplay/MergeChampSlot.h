#pragma once

#include "engine/Object.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/MergeSlot.h"

namespace engine {
class AudioSource;
class ParticleEffect;
class SceneObject;
}  // namespace engine

// A champion board slot with its ground marker, hover highlight, landing, appear and merge
// effects and landing sound.
class MergeChampSlot : public MergeSlot<Champion> {
public:
    // Shows or hides the ground marker.
    void SetActiveGround(bool value);
    // Shows or hides the highlight under the slot.
    void SetActiveHighlight(bool value);
    // The smoke of a dragged champion landing here.
    void PlayPlacedSmokeVFX();
    // The effect of a champion added here.
    void PlayAppearVFX();
    // The effect of a merge producing a champion here.
    void PlayMergeVFX();
    // The sound of a dragged champion landing here.
    void PlayPlacedSFX();

    bool showGround = true;  // the ground marker's visibility from the start
    engine::Ref<engine::SceneObject> ground;
    engine::Ref<engine::SceneObject> highlight;
    engine::Ref<engine::ParticleEffect> placedSmokeVFX;
    engine::Ref<engine::ParticleEffect> appearVFX;
    engine::Ref<engine::ParticleEffect> mergeVFX;
    engine::Ref<engine::AudioSource> placedSFX;

protected:
    void Init() override;
};
