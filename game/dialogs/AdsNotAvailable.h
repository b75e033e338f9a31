#pragma once

#include "engine/Observable.h"
#include "game/dialogs/Notice.h"

namespace Orvane {

// The short notice that no rewarded video can be shown right now; it hides itself after
// timeDuration seconds. A persistent singleton that makes its notice on first use.
class AdsNotAvailable : public Notice<AdsNotAvailable> {
public:
    static constexpr const char* RESOURCE_PATH = "UI/AdsNotAvailable";

    // Shows the notice for timeDuration seconds of real time; a new Show restarts the time.
    void Show();
    // Hides the notice.
    void Hide();

    float timeDuration = 1.f;    // real seconds shown
    engine::Subscription timer;  // the running hide timer
};

}  // namespace Orvane
