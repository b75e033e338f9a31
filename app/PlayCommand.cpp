#include "app/PlayCommand.h"

#include "app/ExitCode.h"
#include "app/GameBoot.h"
#include "engine/World.h"

namespace app {

int PlayCommand::Run(const AppOptions& options, std::ostream& /*out*/, std::ostream& err) {
    // Broken data is reported before anything else, as the game would refuse it at start.
    if (!GameBoot::Start(options, err))
        return kExitBrokenContent;
    // The window and renderer backends are not in yet; say so instead of pretending.
    err << "fuzzbolt: the game window is not built yet, so `play` cannot open the game.\n";
    return kExitUsageError;
}

}  // namespace app
