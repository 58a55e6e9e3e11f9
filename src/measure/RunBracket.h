#pragma once

#include "measure/Results.h"

// The brackets of a run on the simulation state's own members.

// SaveReference of the state: reference arrays filled, run accumulators zeroed.
void BeginRun();

// AccumulateCorrelations of the state, after the run's last step.
void EndRunCorrelations();

// ComputeResults of the state for a run of `steps` steps (averages in place), with the
// run's mechanical pressure.
RunResults StateResults(int steps);
