#pragma once

#include "game/dialogs/Notice.h"

namespace Orvane {

// The blocking notice shown while the device is offline. Each change of state announces itself
// once through the message router (an internet message). A persistent singleton that makes its
// notice on first use.
class InternetNotAvailable : public Notice<InternetNotAvailable> {
public:
    static constexpr const char* RESOURCE_PATH = "UI/InternetNotAvailable";

    // Shows the notice and announces the loss, unless it is shown already.
    void ShowLoading();
    // Hides the notice and announces the connection, unless it is hidden already.
    void HideLoading();
};

}  // namespace Orvane
