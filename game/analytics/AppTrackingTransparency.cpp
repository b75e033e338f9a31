#include "game/analytics/AppTrackingTransparency.h"

#include "engine/World.h"

namespace Orvane::ATT {

void AppTrackingTransparency::Initialize() {
    initialized = false;
    steps_ = 0;
    waiting_ = GetWorld().GetService<engine::Timers>().StartMicroRoutine(
        [this] { return WaitForConsent(); });
    // The routine goes with this behaviour.
    waiting_.AddTo(engine::Ref<engine::Object>(this));
}

bool AppTrackingTransparency::WaitForConsent() {
    initialized = true;
    // One frame more, then the routine ends.
    return ++steps_ < 2;
}

}  // namespace Orvane::ATT
