#pragma once

#include <csignal>

namespace app {

// SIGINT and SIGTERM as a request to quit, for the headless runs: while an object of this
// class lives, the signals only set a flag that the run's frame loop reads, so it can quit the
// way the game does (the quit save runs) and exit with 128 + the signal's number.
class QuitSignals {
public:
    // Installs the handlers.
    QuitSignals();
    // Puts the earlier handlers back.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked to quit, or 0.
    int Received() const;
    // The exit code of a run ended by that signal: 130 for SIGINT, 143 for SIGTERM.
    int ExitCode() const;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

}  // namespace app
