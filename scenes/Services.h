#pragma once

#include <memory>

namespace engine {
class World;
}
namespace Orvane {
class IStartupServices;
}

namespace scenes {

// Lays out what the game reports to and advertises with, as the loading scene's objects: the
// named-event bus with the analytics helpers on it; tracking consent, attribution and the
// analytics service on an object that outlives every scene, with the build's settings
// (collector, remote-configuration source, attribution key and app id); and the app-open
// controller and the ad facade on another, set up for the house network with the build's keys
// and the consent question, with the house ads' layer that shows what the ad networks put on
// the screen. Nothing is started: the start-up sequence does that. Later calls do nothing.
void MakeServices(engine::World& world);
// The start-up sequence's way to the game's services, each reached through its singleton.
std::unique_ptr<Orvane::IStartupServices> GameServices();
// True while the analytics service has been asked to start but neither takes events yet nor
// knows that it cannot in this run (its store failed, or its remote configuration did not
// come). Runs the service's finished calls, so it may be asked between frames.
bool AnalyticsStarting();

}  // namespace scenes
