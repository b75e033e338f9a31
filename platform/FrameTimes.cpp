/*
 * Summarises recorded frame times as percentiles and a maximum, sorting a copy so the recorded
 * order is kept. With no frames these values are 0.
 */
#include "platform/FrameTimes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {

double FrameTimes::Percentile(double share) const {
    if (frames_.empty())
        return 0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, without interpolation: 0.95 of 10 frames rounds up to rank 10, the slowest.
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size()));
    // A share of 0 gives rank 0, raised to 1 so the unsigned index cannot wrap.
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[index];
}

double FrameTimes::Max() const {
    return frames_.empty() ? 0 : *std::max_element(frames_.begin(), frames_.end());
}

std::string FrameTimes::Report() const {
    return fmt::format("frames: {} p50_ms: {:.2f} p95_ms: {:.2f} p99_ms: {:.2f} max_ms: {:.2f}",
                       Count(), Percentile(0.5), Percentile(0.95), Percentile(0.99), Max());
}

}  // namespace platform
