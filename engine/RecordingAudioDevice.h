#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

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

// The headless device: plays nothing, remembers the latest sounds, so tests and bots can check
// that the win sound played and how loud. The history keeps the last kHistory sounds, so a long
// headless run does not grow with every sound; the play counts cover the whole run.
class RecordingAudioDevice : public AudioDevice {
public:
    // How many of the latest sounds Played() keeps.
    static constexpr std::size_t kHistory = 1024;

    explicit RecordingAudioDevice(const Time& time);

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;

    // The latest sounds played, oldest first.
    const std::deque<PlayedSound>& Played() const { return played_; }
    // How many times a clip of this name was played.
    int PlayCount(std::string_view clip) const;
    // The last sound played of a clip of this name, or nullptr (also when it has left the
    // history).
    const PlayedSound* LastPlayed(std::string_view clip) const;
    // Forgets the record and the counts (voice numbers go on counting).
    void Clear();

private:
    const Time& time_;
    std::deque<PlayedSound> played_;
    // Plays per clip name; as many entries as the game has clips.
    std::map<std::string, int, std::less<>> counts_;
    VoiceId nextVoice_ = 1;
};

}  // namespace engine
