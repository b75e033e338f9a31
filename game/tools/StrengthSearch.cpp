#include "game/tools/StrengthSearch.h"

#include <algorithm>
#include <map>

namespace {

// Runs the fights of each strength once and remembers whether it won the level.
class Trials {
public:
    Trials(int seeds, const StrengthSearch::Fight& fight) : seeds_(seeds), fight_(fight) {}

    bool Wins(int strength) {
        const auto known = won_.find(strength);
        if (known != won_.end())
            return known->second;
        // Half of the seeds, rounded up, must win; the fights stop once the answer is sure.
        const int needed = (seeds_ + 1) / 2;
        int wins = 0;
        int losses = 0;
        for (int seed = 1; seed <= seeds_ && wins < needed && losses <= seeds_ - needed; ++seed) {
            ++fights_;
            (fight_(strength, static_cast<std::uint64_t>(seed)) ? wins : losses) += 1;
        }
        return won_[strength] = wins >= needed;
    }
    int Fights() const { return fights_; }

private:
    int seeds_;
    const StrengthSearch::Fight& fight_;
    std::map<int, bool> won_;
    int fights_ = 0;
};

}  // namespace

StrengthSearch::Result StrengthSearch::Weakest(int largest, int guess, int seeds,
                                               const Fight& fight) {
    Trials trials(std::max(seeds, 1), fight);
    largest = std::max(largest, 0);
    int win = std::clamp(guess, 0, largest);  // a winning strength, once found
    int lose = -1;                            // a losing strength below it; -1 for none
    if (trials.Wins(win)) {
        for (int stride = 1; win > 0; stride *= 2) {
            const int below = std::max(win - stride, 0);
            if (!trials.Wins(below)) {
                lose = below;
                break;
            }
            win = below;
        }
    } else {
        lose = win;
        for (int stride = 1;; stride *= 2) {
            if (lose == largest)
                return {std::nullopt, trials.Fights()};
            const int above = std::min(lose + stride, largest);
            if (trials.Wins(above)) {
                win = above;
                break;
            }
            lose = above;
        }
    }
    while (win - lose > 1) {
        const int middle = lose + (win - lose) / 2;
        (trials.Wins(middle) ? win : lose) = middle;
    }
    return {win, trials.Fights()};
}
