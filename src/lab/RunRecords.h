#pragma once

#include "lab/RecordFields.h"
#include "lab/RunLoop.h"

#include <optional>
#include <string>

struct SimulationState;

// g(r) of a run's samples reaches half the shorter box side, or this distance in a larger box
// (a large system's g(r) need not span its box).
inline constexpr double LargestPairRange = 5.0;

// The records every face reports a run or a sweep point with, under the same names:
// ljlab-run's columns, the Python module's keys.

// Run `run`: its number, the results, the unwrapped mean squared displacement and the verdict;
// with a target temperature, "temperature_target" beside the temperature reached.
ReportFields RunRecord(long long run, const RunOutcome& outcome, double msdUnwrapped,
                       std::optional<double> target = std::nullopt);

// Sweep point `point` at velocity bound V: the chart's point, the results, the unwrapped
// displacement, the point's own initial energy (with a target, the energy its equilibration
// left) and the verdict; a target as in RunRecord.
ReportFields PointRecord(long long point, Real V, const SimulationState& s,
                         const RunOutcome& outcome, double msdUnwrapped,
                         std::optional<double> target = std::nullopt);

// The numbers behind a verdict of no equilibrium for `what` ("run 3"), in one line.
std::string NotInEquilibriumDetail(const SimulationState& s, const RunOutcome& outcome,
                                   const std::string& what);

// The energy watch's warning for `what`, empty when the energy stayed within 5 % of K0;
// `timeStep` names the input that helps (the option or the argument).
std::string EnergyMovedWarning(const std::string& what, const RunResults& r,
                               const std::string& timeStep);
