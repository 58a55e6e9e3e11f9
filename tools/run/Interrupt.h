#pragma once

#include <stdexcept>
#include <string>

// SIGINT and SIGTERM. The first asks the job to stop after the time step it is in, so that
// everything asked for is written for the state reached; a second one ends the program at
// once (exit 128 + the signal), removing the temporary files of unfinished outputs. A file
// write left waiting for a reader (a FIFO) when a signal comes ends the program with that code.
void InstallInterruptHandlers();

// The signal received (SIGINT or SIGTERM), 0 while none was.
int InterruptSignal();

// Thrown after the step during which the first signal came.
class Interrupted : public std::runtime_error {
  public:
    Interrupted(int signal, std::string where)
        : std::runtime_error("interrupted"), signal_(signal), where_(std::move(where)) {}
    int Signal() const { return signal_; }
    // "step 120 of run 3"
    const std::string& Where() const { return where_; }

  private:
    int signal_;
    std::string where_;
};

// The name of SIGINT or SIGTERM.
const char* SignalName(int signal);
