#pragma once

#include <string>

struct SimulationState;

// Most steps a loaded state's count may start from: 2^53, up to which time / time step is
// exact in a double; the 2^63 - 2^53 left in a long long hold far more steps than any job
// can take (runs x steps is below 2^62).
inline constexpr double MaxLoadedStep = 9007199254740992.0;

// The step count a state loaded from `path` continues: its time over its time step, rounded.
// A count that is not finite or beyond MaxLoadedStep is refused (UsageError naming the file,
// the time and the time step).
long long LoadedStepCount(const SimulationState& s, const std::string& path);
