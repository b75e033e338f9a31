/*
 * Polls the network state on a one-second timer and passes it to the notice, whose own state
 * checks make repeated calls harmless.
 */
#include "game/dialogs/InternetWatch.h"

#include "engine/Network.h"
#include "engine/Timers.h"
#include "engine/World.h"
#include "game/dialogs/InternetNotAvailable.h"

namespace Orvane {

void StartInternetWatch(engine::World& world) {
    engine::Network& network = world.GetService<engine::Network>();
    world.GetService<engine::Timers>().Interval(1.f).Subscribe([&network](std::int64_t) {
        InternetNotAvailable* notice = InternetNotAvailable::Instance();
        // Without a notice instance this tick is skipped and the next one tries again.
        if (!notice)
            return;
        if (network.InternetAvailable())
            notice->HideLoading();
        else
            notice->ShowLoading();
    });
}

}  // namespace Orvane
