#include "engine/RecordingAudioDevice.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "engine/Time.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(const Time& time) : time_(time) {}

VoiceId RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    played_.push_back({voice, clip.GetName(), volume, loop, time_.RealTime(), time_.FrameCount()});
    return voice;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    for (PlayedSound& sound : played_)
        if (sound.voice == voice)
            sound.stopped = true;
}

int RecordingAudioDevice::PlayCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(),
                      [&](const PlayedSound& sound) { return sound.clip == clip; }));
}

const PlayedSound* RecordingAudioDevice::LastPlayed(std::string_view clip) const {
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (it->clip == clip)
            return &*it;
    return nullptr;
}

}  // namespace engine
