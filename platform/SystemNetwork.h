#pragma once

#include <set>
#include <string>
#include <string_view>

namespace platform {

// Whether this machine can reach a network, read from the system's own tables (no shell, no
// traffic): some interface other than loopback is up and running, and a route goes through it.
class SystemNetwork {
public:
    // Asks the system now.
    static bool InternetAvailable();

    // The interfaces named in a route table ("/proc/net/route" for IPv4: the first column of
    // each line after the header, when the route is up; "/proc/net/ipv6_route": the last
    // column of each line), loopback left out.
    static std::set<std::string> RoutedInterfaces(std::string_view ipv4Routes,
                                                  std::string_view ipv6Routes);
    // The interfaces that are up and running and not loopback.
    static std::set<std::string> LiveInterfaces();
};

}  // namespace platform
