#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Where the frame loop gets real time from. Asked once at the start of every frame.
class Clock {
public:
    virtual ~Clock() = default;
    // Real seconds since the clock started, for the frame about to run.
    virtual double NextFrame() = 0;
};

// A deterministic clock for headless runs and tests: every frame is one step long
// (1/60 s by default), plus whatever a test adds for the next frame.
class FixedClock : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrame() override;
    // Changes the length of every following frame.
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }
    // Makes the next frame longer by this many seconds (a hitch, or skipping ahead).
    void AddToNextFrame(double seconds) { extra_ += seconds; }

private:
    double step_;
    double extra_ = 0;
    double now_ = 0;
};

// Wall-clock time for the window. Long stalls (a dragged window, a debugger) are cut to
// a quarter second so the game does not leap ahead.
class RealClock : public Clock {
public:
    RealClock();
    double NextFrame() override;

private:
    std::chrono::steady_clock::time_point start_;
    double last_ = 0;
    double now_ = 0;
};

// Whether the screen may dim and lock while the game runs.
enum class ScreenSleep { System, Never };

// The frame's view of time. Game time is real time scaled by the time scale, so it stops at
// time scale 0 while real time goes on.
class Time {
public:
    // Game seconds since start, at the beginning of this frame.
    double GameTime() const { return gameTime_; }
    // Real seconds since start, at the beginning of this frame (ignores the time scale).
    double RealTime() const { return realTime_; }
    // Game seconds the current frame covers (real delta times the time scale).
    float DeltaTime() const { return deltaTime_; }
    // Real seconds the current frame covers.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Frames started so far; the first frame is 1.
    std::uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    // Sets the time scale (0 pauses game time); negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // The frame rate the window aims for; -1 lets the platform decide.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    ScreenSleep SleepSetting() const { return sleep_; }
    void SetSleepSetting(ScreenSleep sleep) { sleep_ = sleep; }

    // Starts a frame at the given real time; engine use.
    void BeginFrame(double realNow);

private:
    double gameTime_ = 0;
    double realTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    ScreenSleep sleep_ = ScreenSleep::System;
};

}  // namespace engine
