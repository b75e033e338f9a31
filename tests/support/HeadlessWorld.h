#pragma once

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "support/TempDir.h"

namespace testing_support {

// A headless world on the fixed clock with its own data folder and a log capture: what every
// engine and game test starts from.
class HeadlessWorld {
public:
    explicit HeadlessWorld(double frameStep = 1.0 / 60.0);

    engine::World& World() { return *world_; }
    engine::FixedClock& Clock() { return *clock_; }
    engine::LogCapture& LogLines() { return log_; }
    const TempDir& DataDir() const { return dataDir_; }

    // Steps n frames.
    void Step(int frames = 1) { world_->Step(frames); }
    // Steps frames until this many seconds of real time have passed.
    void StepSeconds(double seconds);
    // Registers a scene and loads it at once (single load).
    engine::Scene& LoadScene(const std::string& name, engine::SceneBuilder builder);

private:
    TempDir dataDir_;
    engine::LogCapture log_;
    engine::FixedClock* clock_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
