#pragma once

#include <limits>

#include <glm/vec4.hpp>

#include "engine/Behaviour.h"

namespace engine {

// A particle effect as timing state (merge bursts, hit sparks, pooled impacts); the window
// draws particles from it. An effect emits for its duration (or until stopped when looping);
// particles already out live on for the particle lifetime, and it counts as playing until
// the last of them is gone.
//
// Time is game time, so effects freeze at time scale 0, unless it uses unscaled time (set
// that before playing). An effect plays only while active and enabled; switching it off
// clears its particles. Child effects are the effects on objects below this one.
class ParticleEffect : public Behaviour {
public:
    // Seconds one pass emits for.
    void SetDuration(float seconds);
    float Duration() const { return duration_; }
    // Whether it emits until stopped.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // Whether it starts by itself each time it comes on.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }
    // Seconds a particle lives after it was emitted.
    void SetParticleLifetime(float seconds);
    float ParticleLifetime() const { return particleLifetime_; }
    // Whether it runs on real time instead of game time.
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }
    bool UseUnscaledTime() const { return useUnscaledTime_; }
    // The colour particles start with (the window tints the effect with it).
    void SetStartColor(const glm::vec4& color) { startColor_ = color; }
    const glm::vec4& StartColor() const { return startColor_; }

    // Starts emitting from the beginning (restarting a running effect), children too if asked.
    void Play(bool withChildren = true);
    // Stops emitting; live particles fade out over their lifetime unless cleared at once.
    void Stop(bool withChildren = true, bool clearParticles = false);
    // True while emitting or while particles are still alive.
    bool IsPlaying() const;
    // True while new particles come out.
    bool IsEmitting() const;
    // Seconds since the last Play while playing, else 0 (how far the burst has got).
    float ElapsedTime() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void StopSelf(bool clearParticles);
    double Now() const;

    static constexpr double kForever = std::numeric_limits<double>::infinity();

    float duration_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float particleLifetime_ = 1;
    bool useUnscaledTime_ = false;
    glm::vec4 startColor_{1.f};
    bool running_ = false;  // played and not cleared since
    double startedAt_ = 0;
    double emitsUntil_ = 0;
};

}  // namespace engine
