#include "engine/Time.h"

#include <algorithm>

namespace engine {

double FixedClock::NextFrame() {
    // Every frame, the first one too, covers one step: after n frames n steps have passed.
    now_ += step_ + extra_;
    extra_ = 0;
    return now_;
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrame() {
    constexpr double kLongestFrame = 0.25;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    now_ += std::clamp(wall - last_, 0.0, kLongestFrame);
    last_ = wall;
    return now_;
}

void Time::BeginFrame(double realNow) {
    const double realDelta = std::max(0.0, realNow - realTime_);
    realTime_ = realNow;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    gameTime_ += realDelta * timeScale_;
    ++frameCount_;
}

}  // namespace engine
