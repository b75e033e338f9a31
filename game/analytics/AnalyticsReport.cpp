/*
 * Folds the stored events into counters in one pass: advertisement events go through a table that
 * names their kind and column, while level events update that level's line and a running count of
 * starts. A second pass over the levels derives win rate and median attempts from those sums.
 * Because a pass reads and clears the running count, the result depends on the events coming in
 * stored order.
 */
#include "game/analytics/AnalyticsReport.h"

#include <algorithm>
#include <map>
#include <utility>

#include "game/analytics/FirebaseStringEvent.h"

namespace Orvane {
namespace {

// The integer parameter of an event, if it has one of that name.
std::optional<std::int64_t> IntParameter(const sdk::StoredEvent& event, const char* name) {
    // A parameter with the right name but a text or double value is passed over, so a level sent
    // as text counts as missing.
    for (const sdk::EventParameter& parameter : event.parameters)
        if (parameter.name == name)
            if (const auto* value = std::get_if<std::int64_t>(&parameter.value))
                return *value;
    return std::nullopt;
}

// Sorts its own copy, so the caller's order stays. {3, 1, 2, 6} sorts to a middle pair of 2 and 3
// and gives 2.5; dividing by 2.0 keeps the half.
std::optional<double> Median(std::vector<int> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? double(values[middle])
                                  : (values[middle - 1] + values[middle]) / 2.0;
}

// Where each advertisement event counts: kind and column.
struct AdCount {
    const char* event;
    // Index into report.ads, so it must match the order in which From fills that list.
    std::size_t kind;
    int AnalyticsReport::Ads::*column;
};

const AdCount kAdCounts[] = {
    {FirebaseStringEvent::show_interstitial_ads, 0, &AnalyticsReport::Ads::requests},
    {FirebaseStringEvent::impdau_inter_passed, 0, &AnalyticsReport::Ads::impressions},
    {FirebaseStringEvent::ad_click_interstitial, 0, &AnalyticsReport::Ads::clicks},
    {FirebaseStringEvent::show_rewarded_ads, 1, &AnalyticsReport::Ads::requests},
    {FirebaseStringEvent::impdau_reward_passed, 1, &AnalyticsReport::Ads::impressions},
    {FirebaseStringEvent::ad_click_reward, 1, &AnalyticsReport::Ads::clicks},
    {FirebaseStringEvent::ad_click_banner, 2, &AnalyticsReport::Ads::clicks},
    // The app-open advertisement sends its event when it records an impression.
    {FirebaseStringEvent::ad_click_AOA, 3, &AnalyticsReport::Ads::impressions},
};

}  // namespace

AnalyticsReport AnalyticsReport::From(const std::vector<sdk::StoredEvent>& events,
                                      const std::vector<sdk::StoredSession>& sessions) {
    AnalyticsReport report;
    report.events = static_cast<int>(events.size());
    report.sessions = static_cast<int>(sessions.size());
    if (!sessions.empty()) {
        report.firstSessionMs = sessions.front().startedMs;
        report.lastSessionMs = sessions.back().startedMs;
    }
    report.ads = {{"interstitial"}, {"rewarded"}, {"banner"}, {"app_open"}};

    std::map<std::int64_t, Level> levels;
    std::map<std::int64_t, std::vector<int>> attempts;
    // Starts since the last pass, per install and level.
    std::map<std::pair<std::string, std::int64_t>, int> tries;
    for (const sdk::StoredEvent& event : events) {
        for (const AdCount& count : kAdCounts)
            if (event.name == count.event)
                ++(report.ads[count.kind].*count.column);
        const bool start = event.name == FirebaseStringEvent::level_start;
        const bool pass = event.name == FirebaseStringEvent::level_passed;
        const bool fail = event.name == FirebaseStringEvent::level_failed;
        const std::optional<std::int64_t> index = IntParameter(event, "Level");
        if (!(start || pass || fail) || !index)
            continue;
        Level& level = levels[*index];
        int& triesSoFar = tries[{event.installId, *index}];
        if (start) {
            ++level.starts;
            ++triesSoFar;
        } else if (pass) {
            ++level.passes;
            // Start, fail, start, pass records 2, since a fail leaves the count alone. A pass with
            // no start counted since the last one still records 1.
            attempts[*index].push_back(std::max(triesSoFar, 1));
            triesSoFar = 0;
        } else {
            ++level.fails;
        }
    }
    for (auto& [index, level] : levels) {
        // Stored levels count from 0 and the report from 1: index 4 becomes level 5.
        level.level = static_cast<int>(std::clamp<std::int64_t>(index + 1, INT32_MIN, INT32_MAX));
        // Guards against 0 / 0 and leaves winRate empty for a level merely started; 3 passes and 1
        // fail give 0.75.
        if (level.passes + level.fails > 0)
            level.winRate = double(level.passes) / (level.passes + level.fails);
        level.medianAttempts = Median(attempts[index]);
        report.levels.push_back(level);
    }
    return report;
}

}  // namespace Orvane
