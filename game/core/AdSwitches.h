#pragma once

namespace engine {
class World;
}

namespace Orvane {

// The start-up switches for advertising, one set per world: the ad facade reads enableAds on
// every request and the app-open controller and its adapter read enableAppOpenAd. The start-up
// sequence sets them from its own flags; both stay off until it does, which is the quiet game
// of `play --no-ads`.
class AdSwitches {
public:
    explicit AdSwitches(engine::World&) {}

    bool enableAds = false;        // interstitials, rewarded videos and banners
    bool enableAppOpenAd = false;  // app-open advertisements at launch and on return
};

}  // namespace Orvane
