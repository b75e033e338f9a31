#pragma once

#include <map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class AudioSource;
class Renderer;
class SceneObject;
}  // namespace engine

// Flashes a champion model brighter, fading back to normal, and plays a hit sound each time
// the champion takes damage.
class HitEffect : public engine::Behaviour {
public:
    // One flash (and the hit sound); a flash still running restarts from full brightness.
    void Play();
    // Sets the hit sound (authored by the builder).
    void SetAudioSource(engine::AudioSource& source) { audioSrc = source; }

    engine::Ref<engine::SceneObject> sufferDamageObjectEvent;  // carries the watched Champion
    float duration = 0.5f;                                     // seconds of the fade back
    float intensity = 0.8f;                                    // brightness at the hit
    std::vector<engine::Ref<engine::Renderer>> rends;  // the first one holds normal brightness
    bool playAudioOnHit = true;

protected:
    void OnCreate() override;

private:
    // Hooks Play to the watched champion's damage event.
    void SubscribeToChampion();
    // Restarts the flash on one renderer's own material.
    void Flash(engine::Renderer& rend);

    engine::Ref<engine::AudioSource> audioSrc;
    float baseLumin = 0.f;
    // The running fade of each renderer; a dead handle once its renderer is gone.
    std::map<const engine::Renderer*, engine::Tween> flashes;
};
