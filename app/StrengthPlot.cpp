/*
 * Draws the strength of each level as an SVG line chart and returns it as text. The rows become
 * three series, StrengthAxis picks a vertical scale that fits them together, and the same axis
 * then places both the grid lines and the curves. SVG paints in document order, so the order in
 * which text is appended decides what covers what: grid, frame, curves, legend.
 */
#include "app/StrengthPlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {
namespace {

// The picture's size and margins. They leave a plot area of 900 - 90 - 30 = 780 by 540 - 50 - 70 =
// 420.
constexpr double kWidth = 900;
constexpr double kHeight = 540;
constexpr double kLeft = 90;
constexpr double kRight = 30;
constexpr double kTop = 50;
constexpr double kBottom = 70;
// Beyond this spread of values a straight axis squeezes the early levels onto the floor.
constexpr double kLogSpread = 50;
// With this few points each one gets a dot, so a short run still reads.
constexpr std::size_t kMostDotted = 40;

// One curve. The values hold one entry per row, empty where a level has none. The name goes into
// the SVG unescaped, so it must not contain characters such as & or <.
struct Series {
    const char* name;
    const char* colour;
    const char* dash;  // stroke-dasharray, or empty for a solid line
    std::vector<std::optional<double>> values;
};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `parts` pieces.
double NiceStep(double span, int parts) {
    // The lower limit keeps log10 away from zero when the span is zero.
    const double rough = std::max(span / parts, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Takes the first candidate that is not below the rough step. A span of 47 in 10 parts gives
    // 4.7, so 1 and 2 are too small and the step is 5.
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    // Reached when the rough step is above 5 times the power: 430 in 6 parts is about 71.7, more
    // than 50, so the step is 100.
    return 10 * power;
}

std::string Number(double value) {
    // Large labels would run out of the left margin, so 2000000 is written as 2e+06.
    if (value >= 1e6)
        return fmt::format("{:.0e}", value);
    return fmt::format("{}", static_cast<long long>(std::llround(value)));
}

// Maps strengths to the picture's height, straight or logarithmic.
class StrengthAxis {
public:
    // Finds the highest value and the lowest positive one over the three series. A lowest of 0
    // means that no positive value was seen, which rules out the logarithmic scale.
    explicit StrengthAxis(const std::vector<Series>& series) {
        double lowest = 0;
        for (const Series& s : series)
            for (const auto& value : s.values)
                if (value) {
                    top_ = std::max(top_, *value);
                    if (*value > 0)
                        lowest = lowest == 0 ? *value : std::min(lowest, *value);
                }
        log_ = lowest > 0 && top_ / lowest > kLogSpread;
        if (log_) {
            // The floor is the power of ten at or below the lowest value, and the top is rounded
            // up to 1, 2 or 5 times a power of ten. Values from 8 to 900 spread by 112.5, so the
            // axis is logarithmic and runs from 1 to 1000.
            floor_ = std::pow(10.0, std::floor(std::log10(lowest)));
            top_ = NiceStep(top_, 1);
        } else {
            // A little headroom, so the top points do not sit on the frame.
            top_ = std::max(1.0, top_ * 1.05);
            // The top is raised to a whole number of steps so that the last grid line lies on the
            // frame. A highest value of 100 becomes 105, the step is 20 and the axis ends at 120.
            step_ = NiceStep(top_, 6);
            top_ = std::ceil(top_ / step_) * step_;
        }
    }

    bool Log() const { return log_; }
    // The y of a value, 0 on the bottom edge.
    double Y(double value) const {
        // SVG's y grows downwards, so larger values are subtracted from the bottom edge.
        const double low = kHeight - kBottom;
        const double span = kHeight - kBottom - kTop;
        if (!log_)
            return low - span * value / top_;
        // Zero has no logarithm, so values under the floor are put on the bottom edge.
        if (value < floor_)
            return low;
        // On an axis from 1 to 1000 the value 10 lies a third of the way up: 470 - 420 / 3 = 330.
        return low - span * std::log10(value / floor_) / std::log10(top_ / floor_);
    }
    // The values that get a grid line and a label.
    std::vector<double> Ticks() const {
        std::vector<double> ticks;
        if (!log_) {
            // The extra half step keeps rounding errors in the repeated addition from losing the
            // top line.
            for (double v = 0; v <= top_ + step_ / 2; v += step_)
                ticks.push_back(v);
            return ticks;
        }
        // An axis from 1 to 1000 gets 1, 2, 5, 10 and so on up to 1000; the inner check drops 2000
        // and 5000. The factor 1.0001 absorbs rounding.
        for (double decade = floor_; decade <= top_ * 1.0001; decade *= 10)
            for (const double factor : {1.0, 2.0, 5.0})
                if (factor * decade <= top_ * 1.0001)
                    ticks.push_back(factor * decade);
        return ticks;
    }

private:
    bool log_ = false;
    double top_ = 0;
    double floor_ = 1;
    double step_ = 1;
};

}  // namespace

std::string StrengthPlot(const std::vector<LevelStrength>& rows) {
    std::vector<Series> series{{"needed to win (measured)", "#d62728", "", {}},
                               {"estimate of the enemy board", "#1f77b4", "7 5", {}},
                               {"affordable without ads", "#2ca02c", "2 4", {}}};
    for (const LevelStrength& row : rows) {
        // A level without a measured strength gets an empty entry, not a skipped one, so that
        // entry i of a series still belongs to row i.
        series[0].values.push_back(row.needed ? std::optional<double>(*row.needed) : std::nullopt);
        series[1].values.push_back(row.estimate.total);
        series[2].values.push_back(static_cast<double>(row.affordable));
    }
    const StrengthAxis axis(series);
    // Shown level numbers; a single level gets room on both sides.
    const double first = rows.empty() ? 1 : rows.front().level + 1;
    const double last = rows.empty() ? 1 : rows.back().level + 1;
    // Widening a single level, 7 to the range 6 to 8, also keeps x from dividing by zero. The ends
    // come from the first and last rows, so the rows must be in ascending order of level.
    const double left = first == last ? first - 1 : first;
    const double right = first == last ? last + 1 : last;
    const auto x = [&](double level) {
        return kLeft + (kWidth - kLeft - kRight) * (level - left) / (right - left);
    };
    const double bottom = kHeight - kBottom;

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\" font-family=\"sans-serif\" font-size=\"13\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"17\" text-anchor=\"middle\">Strength needed to "
        "win each level</text>\n",
        kWidth, kHeight, kWidth / 2);
    for (const double tick : axis.Ticks()) {
        const double y = axis.Y(tick);
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            kLeft, y, kWidth - kRight, kLeft - 8, y + 4, Number(tick));
    }
    // Levels are whole numbers.
    const double step = std::max(1.0, NiceStep(right - left, 10));
    // Starts at the first multiple of the step inside the range: levels 1 to 60 get a step of 10
    // and lines at 10, 20 and so on up to 60.
    for (double level = std::ceil(left / step) * step; level <= right + 1e-9; level += step) {
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#e4e4e4\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
            x(level), kTop, bottom, bottom + 20, Number(level));
    }
    svg += fmt::format(
        "<rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"{3}\" fill=\"none\" stroke=\"#444\"/>\n"
        "<text x=\"{4}\" y=\"{5}\" text-anchor=\"middle\">level (as the player sees it)</text>\n"
        "<text transform=\"translate(22 {6}) rotate(-90)\" text-anchor=\"middle\">strength "
        "(level-1 champions{7})</text>\n",
        kLeft, kTop, kWidth - kLeft - kRight, bottom - kTop, (kLeft + kWidth - kRight) / 2,
        kHeight - 25, (kTop + bottom) / 2, axis.Log() ? ", log scale" : "");

    // The measured curve is drawn last, over the others where they meet.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        const Series& s = *it;
        // The last one in reverse order is the measured series, which gets the thicker line.
        const double width = it == series.rend() - 1 ? 2.5 : 2;
        const std::string dash = *s.dash ? fmt::format(" stroke-dasharray=\"{}\"", s.dash) : "";
        std::string points;
        // Writes the points gathered so far as one line and starts a new one. Calling it at an
        // empty value leaves a gap in the curve instead of a line across the missing level.
        const auto flush = [&] {
            if (!points.empty())
                svg += fmt::format(
                    "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\"{} points=\"{}\"/>\n",
                    s.colour, width, dash, points);
            points.clear();
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!s.values[i]) {
                flush();
                continue;
            }
            const double px = x(rows[i].level + 1);
            const double py = axis.Y(*s.values[i]);
            points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", px, py);
            // Dots are appended at once and the line at the next flush, so the line is painted
            // over its dots.
            if (rows.size() <= kMostDotted)
                svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{}\" fill=\"{}\"/>\n",
                                   px, py, width + 1, s.colour);
        }
        flush();
    }

    const double legendX = kLeft + 14;
    svg += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"250\" height=\"74\" fill=\"white\" "
        "fill-opacity=\"0.9\" stroke=\"#bbb\"/>\n",
        legendX - 6, kTop + 8);
    // The three entries sit at y 76, 96 and 116 in a box from 58 to 132, so a further series needs
    // a taller box.
    for (std::size_t k = 0; k < series.size(); ++k) {
        const double y = kTop + 26 + 20 * static_cast<double>(k);
        const std::string dash =
            *series[k].dash ? fmt::format(" stroke-dasharray=\"{}\"", series[k].dash) : "";
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"{3}\" "
            "stroke-width=\"2\"{4}/>\n<text x=\"{5}\" y=\"{6}\">{7}</text>\n",
            legendX, y, legendX + 30, series[k].colour, dash, legendX + 38, y + 4, series[k].name);
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
