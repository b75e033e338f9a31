#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/AudioDevice.h"
#include "platform/SoundBank.h"

namespace platform {

// Plays the game's sounds through the SDL audio device: each clip sounds as the synthesised
// effect its name stands for, at the volume the engine hands over (the source's volume times
// the master volume), mixed in SDL's audio thread.
class SdlAudioDevice : public engine::AudioDevice {
public:
    // Opens the default output; nullptr (one information line logged) when there is none.
    // SDL's audio part must be initialised.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(engine::VoiceId voice) override;

private:
    struct Voice {
        engine::VoiceId id = 0;
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
        float volume = 0;
        bool loop = false;
    };

    SdlAudioDevice(int sampleRate, int channels);
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Mix(float* out, int frames);

    std::uint32_t device_ = 0;
    int channels_;
    SoundBank bank_;
    std::vector<Voice> voices_;  // touched under the device lock only
    engine::VoiceId nextVoice_ = 1;
};

}  // namespace platform
