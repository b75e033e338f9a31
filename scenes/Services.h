#pragma once

namespace engine {
class World;
}

namespace scenes {

// Brings up what the game reports to, once per world, as the loading scene's objects would:
// the named-event bus with the analytics helpers on it, tracking consent, attribution, and
// the analytics service with the build's settings (collector, remote-configuration source,
// attribution key and app id), and the house ads' layer that shows what the ad networks put on
// the screen. Later calls do nothing.
void StartServices(engine::World& world);
// True once the analytics service takes events, or once it cannot for this run (its store
// failed, or its remote configuration did not come). Runs
// the service's finished calls, so it may be asked before the first frame.
bool AnalyticsSettled();

}  // namespace scenes
