/*
 * Builds the advertising set-up in two stages and lets tests pass the time until something
 * happens. The constructor prepares the notices and the templates that the dialogs are made from;
 * Start then writes the network's script, sets the switches, attaches both controllers and
 * initializes them last. Start has to run before Ads, AppOpen or ResumeFromAds is used, because
 * these dereference pointers that it sets. The helpers that wait for a condition go through
 * StepUntil, which steps whole frames against the world's own clock.
 */
#include "AdsWorld.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "game/core/AdSwitches.h"
#include "game/core/ApplicationStart.h"
#include "game/dialogs/AdsNotAvailable.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/LoadingAdsCanvas.h"
#include "sdk/ads/AdNetwork.h"

namespace ads_testing {
namespace {

using namespace Orvane::Ads;

// Quick loads, so a test does not wait out the network's realistic latencies.
const nlohmann::json kQuick = {
    {"startSeconds", 0.1},
    {"interstitial", {{"latencySeconds", 0.1}, {"lengthSeconds", 6}, {"closableAfterSeconds", 3}}},
    {"rewarded", {{"latencySeconds", 0.1}, {"lengthSeconds", 6}}},
    {"banner", {{"latencySeconds", 0.1}}},
    {"appOpen", {{"latencySeconds", 0.1}, {"lengthSeconds", 5}, {"closableAfterSeconds", 2}}},
};

// The object starts inactive, so making a notice from its template does not by itself turn
// LoadingShown or NoticeShown true. The name is captured by value because the template outlives
// this call.
engine::Template<engine::SceneObject> Plain(const std::string& name) {
    return {name,
            [name](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
                engine::SceneObject& object =
                    parent ? world.CreateObject(name, *parent) : world.CreateObject(name);
                object.SetActive(false);
                return object;
            }};
}

}  // namespace

AdsWorld::AdsWorld() {
    Orvane::ApplicationStart::OnStartBeforeSceneLoad(World());
    // The notices are the game's persistent singletons; an earlier world's went with it.
    engine::SceneObject& notices = World().CreateObject("Notices");
    // Tests load scenes while a notice may be up; unmarked, the notices would go with the scene
    // they were created in.
    notices.MarkSurviveSceneLoads();
    notices.AddComponent<Orvane::AdsNotAvailable>();
    notices.AddComponent<Orvane::LoadingAdsCanvas>();
    auto& resources = World().GetService<engine::Resources>();
    resources.Register(Orvane::AdsNotAvailable::RESOURCE_PATH, Plain("Notice"));
    resources.Register(Orvane::LoadingAdsCanvas::RESOURCE_PATH, Plain("Loading"));
    resources.Register(Orvane::DialogPaths::CONSENT_DIALOG,
                       {"Consent", [](engine::World& world, engine::SceneObject*) -> auto& {
                            engine::SceneObject& object = world.CreateObject("Consent");
                            object.AddComponent<Orvane::ConsentDialog>();
                            object.SetActive(false);
                            return object;
}
}  // namespace ads_testing
);
}

// The script and the switches must be in place before either controller is initialized. With adsOn
// false both controllers are still attached and configured, so Ads() and AppOpen() stay usable.
void AdsWorld::Start(const std::string& adsJson, bool consentFlow, bool adsOn,
                     const std::function<void(Advertisements&)>& setUp) {
    nlohmann::json script = kQuick;
    // Merges key by key: {"interstitial": {"loadError": "no_fill"}} adds the error and keeps the
    // quick latency of 0.1. A null in the script would remove a default, and malformed JSON
    // throws.
    script.merge_patch(nlohmann::json::parse(adsJson));
    const std::filesystem::path folder = World().PersistentDataPath();
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything is initialized.
    std::ofstream(folder / "ads.json") << script.dump();

    auto& switches = World().GetService<Orvane::AdSwitches>();
    switches.enableAds = adsOn;
    switches.enableAppOpenAd = adsOn;
    engine::SceneObject& object = World().CreateObject("Advertisements");
    object.MarkSurviveSceneLoads();
    appOpen = &object.AddComponent<AppOpenAdManager>();
    appOpen->typeAdvertiser = SupportedAdvertisers::Admob;
    appOpen->appOpenAdvertiserSettings = {
        {SupportedPlatforms::Android, "app", "tier-1", "tier-2", "tier-3"}};
    ads = &object.AddComponent<Advertisements>();
    ads->typeAdvertiser = SupportedAdvertisers::IronSource;
    ads->enableConsentFlow = consentFlow;
    ads->advertisers = {{nullptr,
                         SupportedAdvertisers::IronSource,
                         {{SupportedPlatforms::Android, "app", "banner", "inter", "rewarded"}}}};
    // Runs with the defaults filled in and before Initialize, so a test can still change the kind
    // of advertiser or turn on test mode.
    if (setUp)
        setUp(*ads);
    // As at start-up: with advertising off neither is started.
    if (!adsOn)
        return;
    appOpen->Initialize();
    ads->Initialize();
}

// The condition is checked before the first step, so one that already holds costs no frame, and
// once more after the step that reaches the limit. It runs once per frame and may act as well as
// look, as in CloseWhenClosable.
bool AdsWorld::StepUntil(const std::function<bool()>& condition, double seconds) {
    // Real time keeps running while an advertisement holds the time scale at 0; a limit in scaled
    // time would not be reached then.
    const double end = World().GetTime().RealTime() + seconds;
    while (!condition()) {
        if (World().GetTime().RealTime() >= end)
            return false;
        World().Step();
    }
    return true;
}

bool AdsWorld::LoadingShown() {
    auto* overlay = Orvane::LoadingAdsCanvas::Instance();
    return overlay && overlay->obj && overlay->obj->IsActiveInHierarchy();
}

bool AdsWorld::NoticeShown() {
    auto* notice = Orvane::AdsNotAvailable::Instance();
    return notice && notice->obj && notice->obj->IsActiveInHierarchy();
}

// Both kinds must be ready in the same frame. If one is withheld, for example by a rewarded
// fillPercent of 0, this steps through the full 60 seconds and returns false.
bool AdsWorld::WaitForFill() {
    auto& network = World().GetService<sdk::AdNetwork>();
    return StepUntil(
        [&] { return network.IsInterstitialReady() && network.IsRewardedVideoAvailable(); });
}

// The condition does the closing itself. It stays false while no advertisement is up or the one
// showing cannot be closed yet, so it may be called before the advertisement appears. With the
// quick defaults an interstitial closes 3 seconds into its 6.
bool AdsWorld::CloseWhenClosable() {
    return StepUntil([this] {
        const sdk::ShowingAd* ad = Screen().Showing();
        return ad && ad->Closable() && Screen().Close();
    });
}

}  // namespace ads_testing
