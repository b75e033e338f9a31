/*
 * Turns game and advertisement happenings into analytics events. The LogEvent methods build the
 * parameters and hand them to FirebaseManager, while the impression counters also keep a stored
 * count and report to AppsFlyerManager. Between OnCreate and OnDestroy the object also listens to
 * EventManager, where one shown advertisement sets off two reports: the count and the show event.
 * The reporting methods hold no state of their own, so the listeners need no pointer to this
 * object.
 */
#include "game/analytics/AnalyticsManager.h"

#include <map>

#include "engine/Network.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/analytics/AppsFlyerManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseStringEvent.h"
#include "game/core/EventManager.h"

namespace Orvane {

namespace {

// With no FirebaseManager instance the event is dropped here, not kept for later.
void Log(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (FirebaseManager* service = FirebaseManager::Instance())
        service->LogAnalyticsEvent(name, parameters);
}

void LogPlain(const std::string& name) {
    if (FirebaseManager* service = FirebaseManager::Instance())
        service->LogAnalyticsEvent(name);
}

// Any nonzero flag counts as yes, so 1 and -1 both give "Yes"; a bool converts to 1 or 0 on the
// way in.
std::string YesNo(int flag) {
    return flag != 0 ? "Yes" : "No";
}

// The impression counter of one kind: counts on, then reports the count to both services.
void CountImpression(const char* key) {
    engine::StoredSettings& settings = engine::World::Current().Settings();
    const std::int32_t count = settings.GetInt(key) + 1;
    // The new count is stored before either service is looked up, so it advances even when neither
    // exists. A stored 4 becomes 5, which goes out as the number 5 to Firebase and as the text "5"
    // to AppsFlyer. The key serves as both the setting's name and the event's name, so renaming it
    // would also start another count.
    settings.SetInt(key, count);
    if (FirebaseManager* service = FirebaseManager::Instance())
        service->LogAnalyticsEvent(key, {{"ImpdauPassed", std::int64_t{count}}});
    if (AppsFlyerManager* attribution = AppsFlyerManager::Instance())
        attribution->SendEvent(key, {{"ImpdauPassed", std::to_string(count)}});
}

}  // namespace

void AnalyticsManager::LogEventLevelStart(int level) {
    Log(FirebaseStringEvent::level_start, {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelPassed(int level) {
    Log(FirebaseStringEvent::level_passed, {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelFailed(int level) {
    Log(FirebaseStringEvent::level_failed, {{"Level", std::int64_t{level}}});
}

void AnalyticsManager::LogEventLevelEngage(int level, int result) {
    // The result travels as a word: 0 is "Lose", anything else "Win".
    Log(FirebaseStringEvent::level_engage,
        {{"Level", std::int64_t{level}}, {"Result", std::string(result != 0 ? "Win" : "Lose")}});
}

void AnalyticsManager::LogEventLevelEngagePassed(int engageWithLevel) {
    Log(FirebaseStringEvent::level_engage_passed,
        {{"EngageWithLevel", std::int64_t{engageWithLevel}}});
}

void AnalyticsManager::LogEventShowInterstitial(int has_ads, const std::string& placement) {
    // The connection is checked at the moment of logging, so has_ads "No" can be read together
    // with whether the device was online.
    Log(FirebaseStringEvent::show_interstitial_ads, {{"has_ads", YesNo(has_ads)},
                                                     {"internet_available", HasInternet()},
                                                     {"placement", placement}});
}

void AnalyticsManager::LogEventShowInterstitial() {
    // Used by the event listener, which has no details to pass: the advertisement counts as
    // available, so has_ads goes out as "Yes".
    LogEventShowInterstitial(1, "");
}

void AnalyticsManager::LogEventShowReward(int has_ads, const std::string& placement) {
    Log(FirebaseStringEvent::show_rewarded_ads, {{"has_ads", YesNo(has_ads)},
                                                 {"internet_available", HasInternet()},
                                                 {"placement", placement}});
}

void AnalyticsManager::LogEventShowReward() {
    LogEventShowReward(1, "");
}

void AnalyticsManager::LogEventImpdauInterPassed() {
    CountImpression(FirebaseStringEvent::impdau_inter_passed);
}

void AnalyticsManager::LogEventImpdauRewardPassed() {
    CountImpression(FirebaseStringEvent::impdau_reward_passed);
}

void AnalyticsManager::LogEventClickInterAds() {
    LogPlain(FirebaseStringEvent::ad_click_interstitial);
}

void AnalyticsManager::LogEventClickRewardedVideoAds() {
    LogPlain(FirebaseStringEvent::ad_click_reward);
}

void AnalyticsManager::LogEventClickBannerAds() {
    LogPlain(FirebaseStringEvent::ad_click_banner);
}

void AnalyticsManager::LogEventClickAOAAds() {
    LogPlain(FirebaseStringEvent::ad_click_AOA);
}

std::string AnalyticsManager::HasInternet() {
    return YesNo(engine::World::Current().GetService<engine::Network>().InternetAvailable());
}

void AnalyticsManager::OnCreate() {
    // The same constant names the in-game event heard here and the analytics event logged for it.
    interCounter_ = EventManager::StartListening(FirebaseStringEvent::show_interstitial_ads,
                                                 &LogEventImpdauInterPassed);
    rewardCounter_ = EventManager::StartListening(FirebaseStringEvent::show_rewarded_ads,
                                                  &LogEventImpdauRewardPassed);
    // LogEventShowInterstitial has two overloads, so its bare name would not tell which is meant;
    // the lambda picks the one without arguments. The rewarded listener below does the same.
    interShown_ = EventManager::StartListening(FirebaseStringEvent::show_interstitial_ads,
                                               [] { LogEventShowInterstitial(); });
    rewardShown_ = EventManager::StartListening(FirebaseStringEvent::show_rewarded_ads,
                                                [] { LogEventShowReward(); });
}

void AnalyticsManager::OnDestroy() {
    // Each event has two listeners, so each token must go back with the event it was obtained for.
    EventManager::StopListening(FirebaseStringEvent::show_interstitial_ads, interCounter_);
    EventManager::StopListening(FirebaseStringEvent::show_rewarded_ads, rewardCounter_);
    EventManager::StopListening(FirebaseStringEvent::show_interstitial_ads, interShown_);
    EventManager::StopListening(FirebaseStringEvent::show_rewarded_ads, rewardShown_);
}

}  // namespace Orvane
