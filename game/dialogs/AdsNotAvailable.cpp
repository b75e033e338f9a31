/*
 * Activates the notice and starts a timer that deactivates it, with each new show replacing the
 * running timer.
 */
#include "game/dialogs/AdsNotAvailable.h"

#include "engine/Timers.h"

namespace Orvane {

void AdsNotAvailable::Show() {
    Setup();
    if (!obj)
        return;
    obj->SetActive(true);
    // Otherwise the earlier timer would cut the renewed notice short.
    timer.Dispose();
    timer = GetWorld()
                .GetService<engine::Timers>()
                .Timer(timeDuration)
                .Subscribe([this](std::int64_t) { Hide(); })
                .AddTo(engine::Ref<engine::Object>(this));
}

void AdsNotAvailable::Hide() {
    if (obj)
        obj->SetActive(false);
}

}  // namespace Orvane
