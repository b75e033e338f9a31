/*
 * Feeds remote tuning values into static fields that can be read without holding a manager. The
 * constructor publishes the service through a static pointer, and SetupDefaultConfigs and
 * FetchData follow it. A successful fetch leads FetchComplete to start an activation, and
 * SetupRemoteConfigs copies the values across when that completes. The destructor clears the
 * pointer, after which the static operations do nothing or return defaults.
 */
#include "game/analytics/FirebaseRemoteConfigManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <map>

#include "engine/Log.h"
#include "game/analytics/Keys.h"
#include "sdk/store/TimeText.h"

namespace Orvane {
namespace {

// The rating levels a build ships with.
constexpr const char* kDefaultRateLevels = "5,10,15,20,25,30,35,40,45,50,55,60,65";

// A stored 64-bit value in the game's int fields, kept in range rather than wrapped.
int Saturated(std::int64_t value) {
    // 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

FirebaseRemoteConfigManager::FirebaseRemoteConfigManager(sdk::ConfigService& configService) {
    service = &configService;
    // The fields are static and outlive a manager, so a new one resets them to drop values left by
    // the last.
    interstitialCappingTime = 0;
    interstitialStartLevel = 2;
    levelRateGamePopUp.clear();
}

FirebaseRemoteConfigManager::~FirebaseRemoteConfigManager() {
    service = nullptr;
}

void FirebaseRemoteConfigManager::SetupDefaultConfigs() {
    if (!service)
        return;
    std::map<std::string, sdk::ConfigService::Default> defaults;
    // Stored as a 64-bit integer to match the LongValue read in SetupRemoteConfigs; the levels are
    // text because ParseLevels splits them.
    defaults[Keys::ConfigAdCappingTime] = std::int64_t{0};
    defaults[Keys::ConfigIntersStartLevel] = std::int64_t{2};
    defaults[Keys::ConfigPopupRateUsLevel] = std::string(kDefaultRateLevels);
    service->SetDefaults(std::move(defaults));
    service->SetSettings(service->Settings());
}

void FirebaseRemoteConfigManager::FetchData(std::function<void()> fetchSuccessCallback) {
    // Kept before the fetch starts so that FetchComplete finds it whenever the outcome comes. The
    // fetch captures this manager, which must still be alive then.
    mFetchSuccessCallback = std::move(fetchSuccessCallback);
    service->FetchAsync(std::chrono::milliseconds::zero(),
                        [this](sdk::TaskStatus task) { FetchComplete(task); });
}

sdk::ConfigValue FirebaseRemoteConfigManager::GetValues(const std::string& key) {
    return service ? service->GetValue(key) : sdk::ConfigValue();
}

void FirebaseRemoteConfigManager::FetchComplete(sdk::TaskStatus task) {
    hasFetchOutcome = true;
    // The task's status picks a log line and nothing more; what happens next rests on the fetch
    // status the service recorded.
    switch (task) {
        case sdk::TaskStatus::Canceled:
            engine::Log::Info("Fetch canceled.");
            break;
        case sdk::TaskStatus::Faulted:
            engine::Log::Info("Fetch encountered an error.");
            break;
        case sdk::TaskStatus::Completed:
            engine::Log::Info("Fetch completed successfully!");
            break;
    }
    const sdk::FetchInfo info = service->Info();
    switch (info.lastFetchStatus) {
        case sdk::FetchStatus::Success:
            // Activation is asynchronous and the success callback runs in this same call, so the
            // callback must not count on the static fields holding the new values yet.
            service->FetchAndActivateAsync(&SetupRemoteConfigs);
            engine::Log::InfoF("Remote data loaded and ready (last fetch time {0})",
                               sdk::UtcText(info.fetchTimeMs));
            if (mFetchSuccessCallback)
                mFetchSuccessCallback();
            break;
        case sdk::FetchStatus::Failure:
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until " + sdk::UtcText(info.throttledEndMs));
            else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                engine::Log::Info("Fetch failed for unknown reason");
            break;
        case sdk::FetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseRemoteConfigManager::SetupRemoteConfigs(sdk::TaskStatus task) {
    // Without a completed activation the fields keep their current values. The pointer is tested
    // too, as the manager may be gone by the time this runs.
    if (task != sdk::TaskStatus::Completed || !service)
        return;
    interstitialCappingTime = Saturated(GetValues(Keys::ConfigAdCappingTime).LongValue());
    interstitialStartLevel = Saturated(GetValues(Keys::ConfigIntersStartLevel).LongValue());
    levelRateGamePopUp = ParseLevels(GetValues(Keys::ConfigPopupRateUsLevel).StringValue());
}

std::vector<int> FirebaseRemoteConfigManager::ParseLevels(const std::string& text) {
    std::vector<int> levels;
    std::size_t start = 0;
    // Uses <= so that an empty last piece is still looked at and ends the list: "5," gives {5},
    // and empty text gives no levels.
    while (start <= text.size()) {
        // With no further comma, find returns npos and min cuts it to the text's end. For "5,10"
        // the second piece runs from 2 to 4, then start becomes 5 and the loop stops.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const char* first = text.data() + start;
        const char* last = text.data() + comma;
        // Designers write "5, 10" as often as "5,10".
        while (first < last && std::isspace(static_cast<unsigned char>(*first)))
            ++first;
        while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
            --last;
        int level = 0;
        // The number must fill the whole trimmed piece and fit an int, so "10x" or a number too
        // large ends the list. "5, 10,x,20" gives {5, 10}: levels already read are kept and 20 is
        // never reached.
        const auto [end, error] = std::from_chars(first, last, level);
        if (first == last || error != std::errc() || end != last)
            break;
        levels.push_back(level);
        start = comma + 1;
    }
    return levels;
}

}  // namespace Orvane
