#pragma once

#include <stdexcept>

// A read or write that waited (for a FIFO's other end, a terminal) and was given up because
// the program was asked to stop while it waited.
class FileWaitInterrupted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Set by a program that handles interrupts: a file wait asks `stop` each time a signal cuts
// it short, and gives up when it answers true.
void SetFileWaitStopCheck(bool (*stop)());

// Waits until `fd` is ready for `events` (POLLIN, POLLOUT), or its other end has gone. A
// signal always ends the wait (poll is never restarted, whatever SA_RESTART says): then the
// stop check decides, and FileWaitInterrupted(`interrupted`) is thrown when it stops. False
// (errno set) when the wait itself failed.
bool WaitForFile(int fd, short events, const char* interrupted);
