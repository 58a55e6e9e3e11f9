#pragma once

#include "engine/System.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Bad command-line input: the message names the option and the text (exit code 2).
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JobOptions {
    std::string command; // "run" or "sweep"
    SystemInputs inputs{50, 0.05, 0.9, 5, 0.002};
    int viewWidth = 592;
    int viewHeight = 316;
    std::optional<std::int32_t> seed;
    int runs = 1;
    int steps = 10;
    int points = 20;
    int equilibrate = 500;
    bool json = false;
    std::string saveState;
    std::string loadState;
    std::string saveLammpsData;
};

// The parsed command line, or nothing when help was asked for (and printed).
// Throws UsageError for anything the tool refuses.
std::optional<JobOptions> ParseOptions(int argc, char** argv);
