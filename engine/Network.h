#pragma once

#include <functional>

namespace engine {

class World;

// Whether the device can reach the internet, for the offline notice and the analytics. The
// answer comes from a replaceable probe: a world starts with one that always answers online, so
// tests and headless runs never depend on the machine's network; the window installs the
// system's (any interface other than loopback up, with a route). Tests inject their own.
// Reach it with world.GetService<Network>(); it hooks into no frame phase.
class Network {
public:
    // Answers whether the device is online now.
    using Probe = std::function<bool()>;

    explicit Network(World& world);

    // Asks the probe.
    bool InternetAvailable() const;
    // Replaces the probe; an empty one restores the default that always answers online.
    void SetProbe(Probe probe);

private:
    Probe probe_;
};

}  // namespace engine
