#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioDevice.h"

namespace engine {

class Time;

// One sound handed to the recording device.
struct PlayedSound {
    VoiceId voice = 0;
    std::string clip;  // the clip's name
    float volume = 0;  // as played: the source's volume times the master volume
    bool loop = false;
    double realTime = 0;  // real seconds at the start of the frame it was played in
    std::uint64_t frame = 0;
    bool stopped = false;  // Stop was called for the voice
};

// The headless device: plays nothing, remembers everything, so tests and bots can check
// that the win sound played and how loud.
class RecordingAudioDevice : public AudioDevice {
public:
    explicit RecordingAudioDevice(const Time& time);

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;

    // Every sound played so far, in order.
    const std::vector<PlayedSound>& Played() const { return played_; }
    // How many times a clip of this name was played.
    int PlayCount(std::string_view clip) const;
    // The last sound played of a clip of this name, or nullptr.
    const PlayedSound* LastPlayed(std::string_view clip) const;
    // Forgets the record (voice numbers go on counting).
    void Clear() { played_.clear(); }

private:
    const Time& time_;
    std::vector<PlayedSound> played_;
    VoiceId nextVoice_ = 1;
};

}  // namespace engine
