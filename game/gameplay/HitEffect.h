#pragma once

#include <map>
#include <memory>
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
    // One flash (and the hit sound); a flash still running restarts from full brightness. A world
    // nobody draws gets the sound only.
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
    // Brightens the renderers and starts their fade back.
    void Flash();
    // The renderers flashed by one Play, fading back together.
    struct FlashGroup {
        std::vector<engine::Ref<engine::Renderer>> members;
        engine::Tween fade;
    };
    // Takes a renderer out of the flash it is in, stopping that fade once nobody is left in it.
    // Its entry in `flashes` stays for the caller to point at the next flash.
    void StopFlash(const engine::Renderer& rend);
    // Writes the brightness to every member's own material.
    static void SetLumin(const FlashGroup& group, float lumin);

    engine::Ref<engine::AudioSource> audioSrc;
    float baseLumin = 0.f;
    // The flash each renderer is in; one tween per hit instead of one per body part.
    std::map<const engine::Renderer*, std::shared_ptr<FlashGroup>> flashes;
};
