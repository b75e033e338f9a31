/*
 * Constructs sound clips, raising a negative length to 0 whether or not a name is given.
 */
#include "engine/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(float lengthSeconds) : length_(std::max(lengthSeconds, 0.f)) {}

AudioClip::AudioClip(std::string name, float lengthSeconds) : AudioClip(lengthSeconds) {
    SetName(std::move(name));
}

}  // namespace engine
