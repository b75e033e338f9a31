/*
 * Groups levels by identical board string. Log runs the whole chain: Fill builds the map, Repeats
 * picks and orders the shared boards, and Lines turns them into text.
 */
#include "game/tools/DuplicateReport.h"

#include <algorithm>

#include "engine/Log.h"

void DuplicateReport::Fill(const std::vector<std::string>& glds, Map& dup) {
    dup.clear();
    // Boards A, B, A give A the indices 0 and 2, and B the index 1.
    for (std::size_t i = 0; i < glds.size(); ++i)
        dup[glds[i]].push_back(static_cast<int>(i));
}

std::vector<DuplicateReport::Repeat> DuplicateReport::Repeats(const Map& dup) {
    std::vector<Repeat> repeats;
    for (const auto& [board, levels] : dup)
        if (levels.size() >= 2)
            repeats.push_back({board, levels});
    // The level list's order reads better to a designer than the boards' alphabetical one.
    std::sort(repeats.begin(), repeats.end(),
              [](const Repeat& a, const Repeat& b) { return a.levels.front() < b.levels.front(); });
    // Each list here has at least two entries, so the sort's front() calls always have an element.
    return repeats;
}

std::vector<std::string> DuplicateReport::Lines(const Map& dup) {
    std::vector<std::string> lines;
    for (const Repeat& repeat : Repeats(dup)) {
        lines.push_back(repeat.board);
        for (const int level : repeat.levels)
            lines.push_back(std::to_string(level));
    }
    // Counts boards used once as well: A, B, A gives 2.
    lines.push_back("Number of Unique Level " + std::to_string(dup.size()));
    return lines;
}

void DuplicateReport::Log(const std::vector<std::string>& glds, Map& dup) {
    Fill(glds, dup);
    for (const std::string& line : Lines(dup))
        engine::Log::Info(line);
}
