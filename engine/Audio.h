#pragma once

#include <memory>

#include "engine/AudioDevice.h"

namespace engine {

class AudioClip;
class RecordingAudioDevice;
class World;

// The world's sound output: the master volume (the sound setting) and the device sounds go
// to. Reach it with world.GetService<Audio>(). It hooks into no frame phase: sources keep
// their own timing, the device plays on its own.
class Audio {
public:
    explicit Audio(World& world);
    ~Audio();

    // Sets the master volume, kept within 0 to 1. It applies to sounds started afterwards.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    // Starts a clip at volume times the master volume. A muted game still hands sounds to
    // the device, at volume 0, so the record shows what would have played.
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    // Silences a voice started through Play.
    void Stop(VoiceId voice);

    // Installs the device sounds go to (the window's); nullptr returns to a fresh recording
    // device. Install it before anything plays: voices do not move across devices.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // The device sounds go to now.
    AudioDevice& Device() { return *device_; }
    // The recording device while it is the one installed (headless runs), else nullptr.
    RecordingAudioDevice* Recorder() const;

private:
    World& world_;
    std::unique_ptr<AudioDevice> device_;
    float masterVolume_ = 1;
};

}  // namespace engine
