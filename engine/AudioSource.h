#pragma once

#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Behaviour.h"

namespace engine {

// Plays clips from a scene object through the world's Audio service. A source is silent
// while it is inactive or disabled: switching it off stops what it plays.
//
// Playing counts in REAL time, not game time: a win sound keeps going while the game is
// paused at time scale 0, as the speakers do.
class AudioSource : public Behaviour {
public:
    // The clip Play starts.
    void SetClip(Ref<AudioClip> clip) { clip_ = std::move(clip); }
    AudioClip* Clip() const { return clip_.Get(); }
    // The source's volume, 0 to 1; it applies to sounds started afterwards.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Whether Play repeats the clip until stopped.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // Whether the clip starts by itself each time the source comes on.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }

    // Starts the clip from the beginning, cutting off a previous Play.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays a clip once on top of whatever plays, at the source volume times volumeScale.
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.f);
    // True while the clip or a one-shot still sounds: until Stop for a looping clip, else
    // until its length in real seconds has passed.
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A sound of this source and the real time it ends at.
    struct Voice {
        VoiceId id = 0;
        double endsAt = 0;
    };

    bool CanPlay(const AudioClip* clip) const;
    Voice Start(const AudioClip& clip, float volume, bool loop);
    bool Sounding(const Voice& voice) const;
    double Now() const;

    Ref<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
