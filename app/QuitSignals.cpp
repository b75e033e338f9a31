#include "app/QuitSignals.h"

namespace app {
namespace {

// Written by the handler, read by the frame loop; the only thing a handler may safely touch.
volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    received = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}

int QuitSignals::Received() const {
    return received;
}

int QuitSignals::ExitCode() const {
    return 128 + received;
}

}  // namespace app
