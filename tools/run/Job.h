#pragma once

#include "run/Options.h"

#include <cstdio>

enum ExitCode : int {
    ExitDone = 0,
    ExitOutputFile = 1,
    ExitUsage = 2,
    ExitNotInEquilibrium = 3,
    ExitArithmeticFault = 4,
};

// Runs a parsed job: rows to `out`, messages to `err`. Returns the exit code; throws
// UsageError (bad state file), ArithmeticFault and OutputFileError for the caller to map.
int RunJob(const JobOptions& options, std::FILE* out, std::FILE* err);
