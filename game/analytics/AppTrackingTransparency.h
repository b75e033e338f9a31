#pragma once

#include "engine/Timers.h"
#include "game/core/IService.h"
#include "game/core/OrvaneSingleton.h"

namespace Orvane::ATT {

// The tracking-consent step. The game asks the player nothing: it reports the step done one
// frame after it is started.
class AppTrackingTransparency : public Orvane::Singleton<AppTrackingTransparency>, public IService {
public:
    // Clears `initialized` and starts WaitForConsent on the timers' per-frame dispatcher.
    void Initialize() override;
    // The consent routine's step: sets `initialized` on its first run, ends on the next.
    bool WaitForConsent();

    // The step is done.
    bool initialized = false;

private:
    int steps_ = 0;
    engine::Subscription waiting_;
};

}  // namespace Orvane::ATT
