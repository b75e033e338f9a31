#pragma once

namespace engine {
class World;
}

namespace Orvane {

// Starts the application-wide internet watch: once a second of real time it asks the network
// service whether the device is online and shows the offline notice while it is not, hides it
// while it is. It runs as long as the world, through every scene.
void StartInternetWatch(engine::World& world);

}  // namespace Orvane
