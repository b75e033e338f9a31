/*
 * Opens a stereo float output and adds all playing voices together in a callback that SDL runs on
 * its own thread. Play and Stop change the voice list under the device lock, which SDL also holds
 * around the callback, so Mix takes no lock itself. Voices only point at samples owned by the
 * bank, which is filled before the device opens and outlives it.
 */
#include "platform/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/AudioClip.h"
#include "engine/Log.h"

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    constexpr int kRate = 44100;
    constexpr int kChannels = 2;
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(kRate, kChannels));
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    // No changes allowed: SDL converts to the output's own format behind the scenes.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device->device_ == 0) {
        engine::Log::InfoF("No audio device ({}): the game plays without sound", SDL_GetError());
        // The half-made object is destroyed here with device_ still 0, so its destructor closes
        // nothing.
        return nullptr;
    }
    // SDL opens devices paused; the callback starts running only from here, once device_ is set.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(int sampleRate, int channels)
    : channels_(channels), bank_(sampleRate) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so it has to happen before the members that Mix reads
    // are destroyed.
    if (device_)
        SDL_CloseAudioDevice(device_);
}

engine::VoiceId SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    Voice voice;
    voice.samples = &bank_.Samples(SoundBank::ForClip(clip.GetName()));
    voice.volume = std::clamp(volume, 0.f, 1.f);
    voice.loop = loop;
    SDL_LockAudioDevice(device_);
    voice.id = nextVoice_++;
    voices_.push_back(voice);
    SDL_UnlockAudioDevice(device_);
    return voice.id;
}

void SdlAudioDevice::Stop(engine::VoiceId voice) {
    SDL_LockAudioDevice(device_);
    // The id of a voice that already ended matches nothing, so a late Stop changes nothing.
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    if (!self)
        return;
    auto* device = static_cast<SdlAudioDevice*>(self);
    // With two channels, 4096 bytes are 1024 floats, or 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
    device->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Mix(float* out, int frames) {
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.samples;
        for (int frame = 0; frame < frames && !samples.empty(); ++frame) {
            // Checked before the read, so a loop wraps within the same buffer and leaves no gap.
            if (voice.position >= samples.size()) {
                if (!voice.loop)
                    break;
                voice.position = 0;
            }
            const float sample = samples[voice.position++] * voice.volume;
            for (int c = 0; c < channels_; ++c)
                out[frame * channels_ + c] += sample;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
    // Voices are summed unscaled: two at 0.8 and 0.7 reach 1.5 and are cut to 1.
    for (int i = 0; i < frames * channels_; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace platform
