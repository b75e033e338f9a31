#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Finds the weakest board of a family of rising strength that wins a level. A board wins the
// level when it wins at least half of its fights, one for each seed 1 to `seeds`. The search
// takes the win rate to rise with strength: it steps from a first guess in doubling strides
// until it has a losing board below a winning one, then halves the gap between them. Where the
// rate dips on the way, it settles on one of the boundaries, not always the lowest.
class StrengthSearch {
public:
    // Whether the board of this strength wins the level's fight with this seed.
    using Fight = std::function<bool(int strength, std::uint64_t seed)>;
    // What the search found.
    struct Result {
        std::optional<int> needed;  // none when even the strongest board does not win
        int fights = 0;             // fights run
        bool operator==(const Result&) const = default;
    };

    StrengthSearch() = delete;

    // Searches the strengths 0 to `largest`, starting at `guess`.
    static Result Weakest(int largest, int guess, int seeds, const Fight& fight);
};
