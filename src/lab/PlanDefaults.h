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
} // namespace PlanDefaults
