/*
 * Starts clips through the world's Audio service and remembers each voice with the real time it
 * ends at. Whether something still sounds is worked out from that time, without asking the device.
 * Play owns one main voice, one-shots gather in a list, and disabling the source stops them all.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <limits>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play() {
    if (!CanPlay(clip_.Get()))
        return;
    if (main_.id != 0)
        GetWorld().GetService<Audio>().Stop(main_.id);
    main_ = Start(*clip_, volume_, loop_);
}

void AudioSource::Stop() {
    if (main_.id == 0 && oneShots_.empty())
        return;
    Audio& audio = GetWorld().GetService<Audio>();
    // The id may be 0 when only one-shots were started; Audio::Stop ignores it.
    audio.Stop(main_.id);
    for (const Voice& voice : oneShots_)
        audio.Stop(voice.id);
    main_ = {};
    oneShots_.clear();
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
    if (!CanPlay(clip.Get()))
        return;
    // Drops finished one-shots first, so the list does not grow with every shot.
    std::erase_if(oneShots_, [&](const Voice& voice) { return !Sounding(voice); });
    oneShots_.push_back(Start(*clip, volume_ * std::max(volumeScale, 0.f), false));
}

bool AudioSource::IsPlaying() const {
    return Sounding(main_) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                          [&](const Voice& voice) { return Sounding(voice); });
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const AudioClip* clip) const {
    if (!clip) {
        Log::Warning("Nothing to play: " + ToString() + " was given no clip.");
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play " + clip->GetName() + ": " + ToString() +
                     " is inactive or disabled.");
        return false;
    }
    return true;
}

AudioSource::Voice AudioSource::Start(const AudioClip& clip, float volume, bool loop) {
    // A 2.5 second clip started at 10 ends at 12.5. Infinity keeps a loop sounding until its voice
    // is cleared or replaced.
    const double endsAt = loop ? std::numeric_limits<double>::infinity() : Now() + clip.Length();
    return {GetWorld().GetService<Audio>().Play(clip, volume, loop), endsAt};
}

bool AudioSource::Sounding(const Voice& voice) const {
    return voice.id != 0 && Now() < voice.endsAt;
}

double AudioSource::Now() const {
    return GetWorld().GetTime().RealTime();
}

}  // namespace engine
