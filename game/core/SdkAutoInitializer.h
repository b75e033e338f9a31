#pragma once

#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/Observable.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/core/IStartupServices.h"
#include "game/core/OrvaneSingleton.h"

namespace engine {
class SceneLoad;
class Slider;
}  // namespace engine

namespace Orvane {

// The loading scene's start-up sequence. On its first frame it brings the services up in a
// fixed order while the progress bar fills in real time, loads "Main" in the background with
// its activation held back, shows an app-open advertisement when one is ready, asks for the
// banner and then lets "Main" appear. It also starts the internet watch that shows and hides
// the offline notice in every scene. It sits on an object that survives scene loads, because
// the advertising reads its flags for the whole run.
//
// Each step writes its "=== Step ... ===" line before it runs; a switched-off step still writes
// it. The analytics step waits at most analyticsWaitSeconds of real time: analytics may never
// become ready (its store cannot open, or its remote configuration does not come), and the game
// then goes on without it, dropping its events.
class SdkAutoInitializer : public Orvane::Singleton<SdkAutoInitializer> {
public:
    // The scene the sequence loads behind the loading screen.
    static constexpr const char* kGameScene = "Main";

    // Starts the internet watch: once a second of real time, the offline notice is shown while
    // the device is offline and hidden while it is online.
    void CheckInternet();
    // True when the platform reports any network reachability.
    bool InternetAvailable() const;

    // Run the tracking-consent step.
    bool enableAppTrackingTransparency = false;
    // Run the app-open advertisement step; also gates app-open advertisements everywhere (the
    // sequence hands it to the world's AdSwitches as it starts).
    bool enableAppOpenAd = false;
    // Run the advertising step; also gates every advertisement the facade is asked for (handed
    // on the same way).
    bool enableAds = false;
    // Run the analytics step.
    bool enableFirebase = false;
    // Carried for the editor; the sequence does not read it.
    bool enableNotification = false;
    // Carried for the editor; the sequence does not read it.
    bool enableGameAnalytics = false;
    // Switches the log output on or off for the whole run.
    bool enableDebugLog = false;
    // Seconds the progress bar takes to fill.
    float timeLoading = 8.f;
    // The loading bar; the first slider of the loaded scenes when left empty.
    engine::Ref<engine::Slider> progressBar;
    // The once-a-second reachability stream of the internet watch.
    engine::Observable<bool> internetObservable;
    // The running progress-bar animation.
    engine::Tween _tween;

    // What the sequence starts and asks; set by the loading scene (or a test) before the first
    // frame. Without it nothing runs: an instance made on demand by Instance(), where no loading
    // scene laid one out, only answers the flags.
    std::unique_ptr<IStartupServices> services;
    // Real seconds the analytics step waits for readiness before going on without it.
    float analyticsWaitSeconds = 3.f;

protected:
    // Starts the start-up routine.
    void OnFirstFrame() override;

private:
    // Steps 1 to 12 of the start-up, one after the other.
    engine::Routine StartUpRoutine();
    // Fills the bar over timeLoading seconds of real time, from 0.
    void AnimateBar();
    // Waits for analytics, at most analyticsWaitSeconds of real time.
    engine::Routine WaitForAnalytics();
    // Asks for an app-open advertisement with `closed` as its completion, or runs `closed` at
    // once when the controller declines.
    void ShowAppOpenAd(std::function<void()> closed);
    // Asks for the banner and lets "Main" activate.
    void RequestBannerAndActivate();

    bool barFinished_ = false;                 // the bar has filled
    std::shared_ptr<engine::SceneLoad> load_;  // "Main" loading behind the loading screen
    bool activated_ = false;                   // RequestBannerAndActivate has run
    engine::CompositeSubscription internetWatch_;
};

}  // namespace Orvane
