/*
 * Hands sounds to a single owned device, scaling each volume by the master volume as the sound
 * starts. A missing device is replaced by a recording one, so Play can use it unchecked.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/RecordingAudioDevice.h"
#include "engine/World.h"

namespace engine {

Audio::Audio(World& world)
    : world_(world), device_(std::make_unique<RecordingAudioDevice>(world.GetTime())) {}

Audio::~Audio() = default;

void Audio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
}

VoiceId Audio::Play(const AudioClip& clip, float volume, bool loop) {
    return device_->Play(clip, std::clamp(volume, 0.f, 1.f) * masterVolume_, loop);
}

void Audio::Stop(VoiceId voice) {
    // Voice 0 means no sound, so callers may pass an id that was never filled.
    if (voice != 0)
        device_->Stop(voice);
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<RecordingAudioDevice>(world_.GetTime());
}

RecordingAudioDevice* Audio::Recorder() const {
    return dynamic_cast<RecordingAudioDevice*>(device_.get());
}

}  // namespace engine
