#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Orvane {
class ILoadingScreen;
namespace GameMessages {
struct AppOpenAdMessage;
}
}  // namespace Orvane

namespace Orvane::Ads {

// Sits on the loading screen: on every progress report it gives the app-open controller its
// chance to show an advertisement, and once that advertisement is dismissed the loading screen
// need not wait out its minimum time.
class LoadOpenAdsAfterLoadFlashScreen : public engine::Behaviour {
public:
    // A dismissed app-open advertisement lets the loading screen go.
    void HandleAppOpenAdMessage(const GameMessages::AppOpenAdMessage& msg);
    // Lets the loading screen go (for a button).
    void SkipFlashScreen();

    // The loading screen's behaviour (an ILoadingScreen); taken from this object when empty.
    engine::Ref<engine::Behaviour> sceneAutoLoad;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    ILoadingScreen* LoadingScreen() const;

    engine::ListenerToken progressListener;
};

}  // namespace Orvane::Ads
