/*
 * Judges whether a network is reachable by matching two sets of interface names: those that a
 * route in the kernel's tables goes through, and those that getifaddrs reports as up and running.
 * The tables are read as text and split into columns, so the parsing works on whatever strings it
 * is handed. Nothing is kept between calls, and a table that can't be read just adds no
 * interfaces.
 */
#include "platform/SystemNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP in the flags column of the IPv4 table

std::string ReadTable(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Columns(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> columns;
    for (std::string column; in >> column;)
        columns.push_back(column);
    return columns;
}

bool IsLoopback(const std::string& name) {
    return name == "lo";
}

}  // namespace

std::set<std::string> SystemNetwork::RoutedInterfaces(std::string_view ipv4Routes,
                                                      std::string_view ipv6Routes) {
    std::set<std::string> routed;
    std::istringstream ipv4{std::string(ipv4Routes)};
    std::string line;
    // Parsed as a route, its "Flags" column would read as hex F, pass the up test and add a false
    // name.
    std::getline(ipv4, line);  // the header
    while (std::getline(ipv4, line)) {
        const std::vector<std::string> columns = Columns(line);
        if (columns.size() < 4)
            continue;
        unsigned flags = 0;
        // Hex without a prefix: "0003" gives 3, whose lowest bit says the route is up.
        std::istringstream(columns[3]) >> std::hex >> flags;
        if ((flags & kRouteUp) && !IsLoopback(columns[0]))
            routed.insert(columns[0]);
    }
    std::istringstream ipv6{std::string(ipv6Routes)};
    while (std::getline(ipv6, line)) {
        const std::vector<std::string> columns = Columns(line);
        if (columns.size() == 10 && !IsLoopback(columns.back()))
            routed.insert(columns.back());
    }
    return routed;
}

std::set<std::string> SystemNetwork::LiveInterfaces() {
    std::set<std::string> live;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return live;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface is listed once for each of its addresses; the set merges the repeats.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && entry->ifa_name)
            live.insert(entry->ifa_name);
    }
    // The set holds its own copies of the names, so the list can go.
    freeifaddrs(list);
    return live;
}

bool SystemNetwork::InternetAvailable() {
    const std::set<std::string> routed =
        RoutedInterfaces(ReadTable("/proc/net/route"), ReadTable("/proc/net/ipv6_route"));
    const std::set<std::string> live = LiveInterfaces();
    return std::any_of(live.begin(), live.end(),
                       [&](const std::string& name) { return routed.contains(name); });
}

}  // namespace platform
