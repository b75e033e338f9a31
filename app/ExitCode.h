#pragma once

namespace app {

// What the fuzzbolt program returns to the shell.
enum ExitCode : int {
    kExitOk = 0,             // the subcommand did its work
    kExitUsageError = 2,     // bad arguments, an unknown subcommand or option, a missing folder
    kExitBrokenContent = 3,  // the game data in the content folder cannot be loaded
    kExitFightTimeout = 4,   // `sim` or `autoplay`: a fight or level had not ended in ten minutes
    kExitSaveFailed = 5,     // the run ended, but the player's latest progress is not on disk
    kExitWorkerFailed = 6,   // `levels strength`: a fighting worker process could not start or died
};

}  // namespace app
