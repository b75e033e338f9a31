#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// Names one sound the device is playing; 0 is no sound.
using VoiceId = std::uint64_t;

// Where sounds end up. The world starts with a recording device; the window installs one
// that reaches the speakers (Audio::SetDevice).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip at a volume of 0 to 1, once or looping; returns its voice.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    // Silences a voice; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
};

}  // namespace engine
