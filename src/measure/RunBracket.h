#pragma once

#include "measure/Results.h"

struct SimulationState;

// The brackets of a run on a state's own members.

// SaveReference of the state: reference arrays filled, run accumulators zeroed.
void BeginRun(SimulationState& s);

// AccumulateCorrelations of the state, after the run's last step.
void EndRunCorrelations(SimulationState& s);

// ComputeResults of the state for a run of `steps` steps (averages in place), with the
// run's mechanical pressure.
RunResults StateResults(SimulationState& s, int steps);
