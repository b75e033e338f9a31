#pragma once

#include <string>
#include <vector>

namespace platform {

// The measured length of every frame of a run, and the one-line summary printed at its end.
class FrameTimes {
public:
    // Adds one frame's length in milliseconds.
    void Add(double milliseconds) { frames_.push_back(milliseconds); }
    // How many frames were measured.
    int Count() const { return static_cast<int>(frames_.size()); }
    // The frame length below which the given share (0 to 1) of the frames lie: the nearest-rank
    // percentile, 0 without frames.
    double Percentile(double share) const;
    // The longest frame, 0 without frames.
    double Max() const;
    // "frames: N p50_ms: X p95_ms: Y p99_ms: Z max_ms: W", two decimals each.
    std::string Report() const;

private:
    std::vector<double> frames_;
};

}  // namespace platform
