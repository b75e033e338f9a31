/*
 * Keeps a bounded history of sounds beside a count per clip: Play writes both, Stop only marks
 * history entries, and each lookup reads one of the two, so a clip can have a count but no entry
 * left.
 */
#include "engine/RecordingAudioDevice.h"

#include "engine/AudioClip.h"
#include "engine/Time.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(const Time& time) : time_(time) {}

VoiceId RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    // Dropping the oldest entry first holds the history at kHistory: the 1025th sound pushes out
    // the first, whose count stays.
    if (played_.size() == kHistory)
        played_.pop_front();
    played_.push_back({voice, clip.GetName(), volume, loop, time_.RealTime(), time_.FrameCount()});
    ++counts_[clip.GetName()];
    return voice;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    for (PlayedSound& sound : played_)
        if (sound.voice == voice)
            sound.stopped = true;
}

int RecordingAudioDevice::PlayCount(std::string_view clip) const {
    const auto found = counts_.find(clip);
    return found == counts_.end() ? 0 : found->second;
}

void RecordingAudioDevice::Clear() {
    played_.clear();
    counts_.clear();
}

const PlayedSound* RecordingAudioDevice::LastPlayed(std::string_view clip) const {
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (it->clip == clip)
            return &*it;
    return nullptr;
}

}  // namespace engine
