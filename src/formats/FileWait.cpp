/*
 * Blocks on one descriptor with poll, and asks a process-wide stop check whenever a signal
 * interrupts it.
 */
#include "formats/FileWait.h"

#include <cerrno>
#include <poll.h>

namespace {

bool (*stopCheck)() = nullptr;

} // namespace

void SetFileWaitStopCheck(bool (*stop)()) {
    stopCheck = stop;
}

bool WaitForFile(int fd, short events, const char* interrupted) {
    pollfd wanted{fd, events, 0};
    while (::poll(&wanted, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
        // Without a stop check, or when it answers false, poll starts again.
        if (stopCheck != nullptr && stopCheck()) {
            throw FileWaitInterrupted(interrupted);
        }
    }
    return true;
}
