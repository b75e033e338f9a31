#pragma once

#include <string>

#include "engine/Object.h"

namespace engine {

// A sound the game can play: a name and a length. Clips are data assets, made once with
// World::CreateAsset<AudioClip>(name, seconds) and shared by every source that plays them.
class AudioClip : public Object {
public:
    explicit AudioClip(float lengthSeconds = 0.f);
    AudioClip(std::string name, float lengthSeconds);

    // How long one pass of the clip sounds, in seconds.
    float Length() const { return length_; }

private:
    float length_;
};

}  // namespace engine
