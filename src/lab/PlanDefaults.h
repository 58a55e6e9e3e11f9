#pragma once

// The defaults of a plan of runs and of a sweep, for every face that takes them as options
// (ljlab-run, the Python module). The window's own inputs default to the design's texts, which
// hold the same steps and equilibration.
namespace PlanDefaults {
inline constexpr int Steps = 10;        // time steps a run, the design's "# of Time Intervals"
inline constexpr int Runs = 1;          // consecutive measured runs
inline constexpr int Points = 20;       // sweep points
inline constexpr int Equilibrate = 500; // settling steps a sweep point, "TimeToEquilibrium"
inline constexpr int Repeat = 1;        // systems a velocity bound in a sweep
// Steps coupled to a target temperature before a plan's runs (100 time units at the default
// time step): enough for the gas near its coexistence to stop warming as it clusters.
inline constexpr int TargetEquilibrate = 50000;
} // namespace PlanDefaults
