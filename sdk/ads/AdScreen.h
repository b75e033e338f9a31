#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sdk/ads/AdSettings.h"

namespace engine {
class World;
}

namespace sdk {

// Where a banner sits.
enum class BannerPosition { Top, Bottom };

// How a load will end: with an error or with an ad, after a delay of real seconds.
struct LoadOutcome {
    std::optional<AdError> error;
    double delaySeconds = 0;
};

// The full-screen ad on the screen now. It plays on real time (the game's time stands still
// under it), so headless runs on the fixed clock play it for the same frames every time.
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    int creative = 0;                 // which house creative plays; the window picks its art by it
    bool testMode = false;            // served to a test app key or test unit: marked as a test ad
    double elapsedSeconds = 0;        // real seconds played so far; stands still while paused
    double lengthSeconds = 0;         // it ends on its own once it has played this long
    double closableAfterSeconds = 0;  // the close button works from then on (rewarded: 0)

    // True once the player may close it.
    bool Closable() const { return elapsedSeconds >= closableAfterSeconds; }
    // True once it has played to its end.
    bool PlayedToEnd() const { return elapsedSeconds >= lengthSeconds; }
    // Whole seconds left to play, rounded up (the countdown the window shows).
    int SecondsLeft() const;
    // Whole seconds until the close button works, rounded up; 0 once it does.
    int SecondsUntilClosable() const;
};

// The banner on the screen now.
struct ShownBanner {
    BannerPosition position = BannerPosition::Bottom;
    int creative = 0;
    bool testMode = false;
};

// What the house ad networks share: their settings (ads.json of the data folder, read once),
// the one full-screen ad that may play at a time, the banner, their own seeded draws, and the
// queue that hands their events to the game.
//
// Events are never raised from inside a request: a network queues them here and they are
// raised in the Begin step of a later frame, on the main thread, once their delay of real time
// has passed (a delay of 0 means the next frame). Within a frame they are raised in the order
// they fell due, queued order among equals. The same frames give the same events.
//
// The window (or a test, or a bot) sees what is on the screen through Showing and Banner and
// answers for the player with Close and Click; nothing here draws.
//
// A world service: world.GetService<AdScreen>(). Both networks ask for it, so its frame step
// runs before theirs.
class AdScreen {
public:
    explicit AdScreen(engine::World& world);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    // The networks' settings: ads.json of the world's data folder when it was taken, else the
    // defaults (a refused file is named in one warning at start).
    const AdSettings& Settings() const { return settings_; }

    // --- What the player sees and does ---

    // The full-screen ad playing now, or nullptr.
    const ShowingAd* Showing() const { return showing_ ? &*showing_ : nullptr; }
    // The banner on the screen, or nullptr.
    const ShownBanner* Banner() const { return banner_ ? &*banner_ : nullptr; }
    // The player's close (the close button or the back key): ends the ad when it is closable.
    // A rewarded video closed before its end earns nothing. False when nothing was closed.
    bool Close();
    // The player's tap on the full-screen ad: reports the click and opens the link. False
    // when no ad is showing.
    bool Click();
    // The player's tap on the banner: reports the click and opens the link. False without one.
    bool ClickBanner();
    // Whether playback stands still (the application is in the background).
    bool IsPaused() const { return paused_; }

    // --- For the networks ---

    // Puts a full-screen ad on the screen; `ended` hears whether it played to its end, `clicked`
    // of each click. False when one is on the screen already.
    bool Play(ShowingAd ad, std::function<void(bool playedToEnd)> ended,
              std::function<void()> clicked);
    // Puts a banner on the screen (replacing one there); `clicked` hears of each click.
    void PlaceBanner(ShownBanner banner, std::function<void()> clicked);
    // Takes the banner off the screen.
    void RemoveBanner();
    // Stops or restarts playback.
    void SetPaused(bool paused) { paused_ = paused; }
    // Runs `deliver` in the Begin step of the first later frame that starts at least
    // `delaySeconds` of real time from now.
    void Queue(double delaySeconds, std::function<void()> deliver);
    // How many deliveries wait.
    std::size_t Queued() const { return queue_.size(); }
    // The next creative number, in turn.
    int NextCreative() { return nextCreative_++; }
    // Decides how a load of a format (or unit) served so will end: a forced failure while
    // one is due (counted in forcedSoFar), a timeout when slower than the load timeout, else
    // filled or not by a draw of the seeded source.
    LoadOutcome DecideLoad(const AdFormatSettings& served, int& forcedSoFar);
    // The forced show failure due for a format (or unit) served so, counted in forcedSoFar.
    static std::optional<AdError> ForcedShowError(const AdFormatSettings& served, int& forcedSoFar);
    // A new auction identifier for an impression report.
    std::string NextAuctionId();

private:
    struct Delivery {
        double due;
        std::uint64_t order;
        std::uint64_t queuedInFrame;
        std::function<void()> deliver;
    };
    // The frame step: plays the ad on, then raises what fell due.
    void Pump();
    void EndShowing(bool playedToEnd);
    // Reports a click and opens the creatives' link; true.
    bool OpenLink(const std::function<void()>& clicked);

    engine::World& world_;
    int hook_ = 0;
    AdSettings settings_;
    std::mt19937_64 draws_;
    std::optional<ShowingAd> showing_;
    std::function<void(bool)> showingEnded_;
    std::function<void()> showingClicked_;
    std::optional<ShownBanner> banner_;
    std::function<void()> bannerClicked_;
    bool paused_ = false;
    std::vector<Delivery> queue_;
    std::uint64_t nextOrder_ = 0;
    int nextCreative_ = 0;
    std::uint64_t nextAuction_ = 0;
};

}  // namespace sdk
