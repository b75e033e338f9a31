#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace app {

// A bar at the bottom of the terminal, rewritten in place as a long run goes on:
// "levels strength [###############...............] 60/120, 0:42". Drawn only when the stream is
// this process's standard error and that is a terminal, so piped output and logs stay clean.
class ProgressBar {
public:
    // A bar for `total` steps, drawn at once with none done.
    ProgressBar(std::ostream& err, std::string label, int total);
    // Removes the bar.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws the bar with `done` steps done.
    void Show(int done);

private:
    std::ostream* err_;  // nullptr when not on a terminal
    std::string label_;
    int total_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace app
