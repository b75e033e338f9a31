/*
 * Draws a one-line text bar over itself. The constructor decides once whether to draw, and
 * otherwise keeps a null stream that turns Show and the destructor into no-ops.
 */
#include "app/ProgressBar.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace app {
namespace {

constexpr int kWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::ostream& err, std::string label, int total)
    : err_(&err == &std::cerr && isatty(STDERR_FILENO) == 1 ? &err : nullptr),
      label_(std::move(label)),
      total_(std::max(total, 1)),
      start_(std::chrono::steady_clock::now()) {
    Show(0);
}

ProgressBar::~ProgressBar() {
    if (err_)
        *err_ << "\r\033[K" << std::flush;
}

void ProgressBar::Show(int done) {
    if (!err_)
        return;
    done = std::clamp(done, 0, total_);
    // Rounds down, so the bar fills up only at the last step: 60 of 120 gives 60 * 30 / 120 = 15
    // marks. total_ is at least 1, which rules out a division by zero.
    const int filled = done * kWidth / total_;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count();
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    *err_ << fmt::format("\r\033[K{} [{}] {}/{}, {}:{:02}", label_, bar, done, total_, seconds / 60,
                         seconds % 60)
          << std::flush;
}

}  // namespace app
