#pragma once

#include "run/Options.h"

// Refuses options that only make sense together, or apart (UsageError): a periodic file
// without its K, --discard without --summary or leaving no row, options a state file makes
// void, two outputs to one file.
void CheckCombinations(const JobOptions& job);
