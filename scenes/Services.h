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
// Brings up the advertising as the loading scene lays it out, once per world: the app-open
// controller and the ad facade on an object that outlives every scene, set up for the house
// network with the build's keys and the consent question. With `enabled` both are switched on
// and started and the bottom banner is asked for; without it (`play --no-ads`) they stay off:
// rewarded videos grant at once and nothing is shown. Later calls do nothing.
void StartAdvertising(engine::World& world, bool enabled);
// True once the analytics service takes events, or once it cannot for this run (its store
// failed, or its remote configuration did not come). Runs
// the service's finished calls, so it may be asked before the first frame.
bool AnalyticsSettled();

}  // namespace scenes
