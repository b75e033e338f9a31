#pragma once

#include <map>
#include <string>
#include <vector>

// Which levels share the very same enemy board. The map holds, for every board string of the
// level list, the 0-based indices of the levels that use it, in level order.
class DuplicateReport {
public:
    using Map = std::map<std::string, std::vector<int>>;
    // One board that two or more levels use, with their indices.
    struct Repeat {
        std::string board;
        std::vector<int> levels;
    };

    DuplicateReport() = delete;

    // Starts `dup` afresh and lists every entry of `glds` under its board, so asking twice
    // about an unchanged list gives the same map.
    static void Fill(const std::vector<std::string>& glds, Map& dup);
    // The boards of `dup` used by two or more levels, in the order they first appear.
    static std::vector<Repeat> Repeats(const Map& dup);
    // The report as log lines: each repeated board, then each of its indices on a line of its
    // own, then "Number of Unique Level " and the number of distinct boards.
    static std::vector<std::string> Lines(const Map& dup);
    // Fills `dup` from `glds` and writes the report's lines to the log.
    static void Log(const std::vector<std::string>& glds, Map& dup);
};
