#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace scenes {

// The height of the house banner strip at the bottom of the safe area, in canvas units of the
// 1080-wide reference: what the HUD keeps clear of while a banner shows.
inline constexpr float kBannerHeight = 170.f;

// Adds the house ads' layer to a world, once (later calls return the same object): a canvas
// above everything else, surviving scene loads, that shows what the house ad networks put on
// the screen. A full-screen ad is a short showcase of a champion line before one of the
// game's sceneries, with the game's title, a countdown, a progress bar, a close button (for
// interstitials and app-open ads once their countdown has run out, for rewarded videos at any
// time) and LEARN MORE, which reports the click and opens the ad's link. While it shows it
// takes every press and the back key (which closes it when it may be closed), so nothing
// under it can be touched. A banner is a strip at the bottom of the safe area that opens the
// link when tapped.
engine::SceneObject& AddHouseAds(engine::World& world);

}  // namespace scenes
