/*
 * Builds an engine world on a fixed clock in a temporary folder and steps it for tests.
 */
#include "support/HeadlessWorld.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld(double frameStep) {
    auto clock = std::make_unique<engine::FixedClock>(frameStep);
    // Taken before the move below, which leaves the local pointer empty.
    clock_ = clock.get();
    engine::WorldConfig config;
    config.clock = std::move(clock);
    config.dataDir = dataDir_ / "data";
    config.settingsFile = dataDir_ / "config" / "settings.json";
    world_ = std::make_unique<engine::World>(std::move(config));
}

void HeadlessWorld::StepSeconds(double seconds) {
    // The small margin absorbs rounding: sixty steps of 1/60 may sum to just under 1.0 and would
    // otherwise cost a 61st.
    const double end = world_->GetTime().RealTime() + seconds - 1e-9;
    while (world_->GetTime().RealTime() < end)
        world_->Step();
}

engine::Scene& HeadlessWorld::LoadScene(const std::string& name, engine::SceneBuilder builder) {
    world_->RegisterScene(name, std::move(builder));
    world_->LoadScene(name);
    return *world_->FindLoadedScene(name);
}

}  // namespace testing_support
