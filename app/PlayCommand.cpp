#include "app/PlayCommand.h"

#include "app/ExitCode.h"

namespace app {

int PlayCommand::Run(const AppOptions& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    // The window and renderer backends are not in yet; say so instead of pretending.
    err << "fuzzbolt: the game window is not built yet, so `play` cannot open the game.\n";
    return kExitUsageError;
}

}  // namespace app
