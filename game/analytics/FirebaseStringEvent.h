/*
 * Keeps analytics event names as compile-time string constants, so code that uses them shares one
 * spelling and needs no instance of the struct. Changing a constant's text changes the event name
 * itself, while renaming the constant does not.
 */
#pragma once

namespace Orvane {

// The names of the game's analytics events.
struct FirebaseStringEvent {
    static constexpr const char* level_engage = "level_engage";
    static constexpr const char* level_engage_passed = "level_engage_passed";
    static constexpr const char* impdau_inter_passed = "impdau_inter_passed";
    static constexpr const char* impdau_reward_passed = "impdau_reward_passed";
    static constexpr const char* level_start = "level_start";
    static constexpr const char* level_passed = "level_passed";
    static constexpr const char* level_failed = "level_failed";
    static constexpr const char* ad_click_interstitial = "ad_click_interstitial";
    static constexpr const char* ad_click_reward = "ad_click_reward";
    static constexpr const char* ad_click_banner = "ad_click_banner";
    // The one entry whose text differs from its identifier: the value is all lower case.
    static constexpr const char* ad_click_AOA = "ad_click_aoa";
    static constexpr const char* show_interstitial_ads = "show_interstitial_ads";
    static constexpr const char* show_rewarded_ads = "show_rewarded_ads";
};

}  // namespace Orvane
