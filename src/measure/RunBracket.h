#pragma once

#include "measure/Results.h"

struct SimulationState;

inline constexpr Real EnergyDriftShare = 0.01;

// The brackets of a run on a state's own members.

// SaveReference of the state: reference arrays filled, run accumulators zeroed.
void BeginRun(SimulationState& s);

// AccumulateCorrelations of the state, after the run's last step.
void EndRunCorrelations(SimulationState& s);

// ComputeResults of the state for a run of `steps` steps (averages in place), with the
// run's mechanical pressure: its error with the trajectory's correlation time (measure/
// MeanError), and the standing Drifting (no error) where the energy's trend moves it by more
// than EnergyDriftShare of max(K0, <K>) over the run (EnergyWatchLimit for the first run
// from a lattice, which settles).
RunResults StateResults(SimulationState& s, int steps);
