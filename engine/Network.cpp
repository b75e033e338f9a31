/*
 * Answers the online question through a stored callable, or true without one.
 */
#include "engine/Network.h"

namespace engine {

Network::Network(World&) {}

bool Network::InternetAvailable() const {
    return !probe_ || probe_();
}

void Network::SetProbe(Probe probe) {
    probe_ = std::move(probe);
}

}  // namespace engine
