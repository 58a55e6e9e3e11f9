#include "run/Interrupt.h"

#include "formats/FileWait.h"
#include "formats/OutputFile.h"

#include <csignal>
#include <unistd.h>

namespace {

// The one signal flag a handler may set (a global by necessity: a handler has no other
// way to reach the job).
volatile std::sig_atomic_t received = 0;

extern "C" void OnSignal(int signal) {
    if (received != 0) {
        RemoveOutputTemporaries();
        ::_exit(128 + signal);
    }
    received = signal;
}

} // namespace

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A file write left waiting for its reader gives up when a signal comes during the wait:
    // the program then ends with the signal's code instead of waiting on.
    SetFileWaitStopCheck([] { return received != 0; });
}

int InterruptSignal() {
    return received;
}

const char* SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : "SIGINT";
}
