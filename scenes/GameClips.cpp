/*
 * Finds a sound clip by name among the world's clips, or creates it; once the clip exists,
 * `seconds` has no effect.
 */
#include "scenes/GameClips.h"

#include "engine/AudioClip.h"
#include "engine/World.h"

namespace scenes {

engine::AudioClip& GameClip(engine::World& world, const std::string& name, float seconds) {
    for (engine::AudioClip* clip : world.FindAllObjectsOfType<engine::AudioClip>())
        if (clip->GetName() == name)
            return *clip;
    return world.CreateAsset<engine::AudioClip>(name, seconds);
}

}  // namespace scenes
