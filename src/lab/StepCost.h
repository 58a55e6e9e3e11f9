#pragma once

#include "engine/Real.h"

#include <string>
#include <vector>

struct InputNames;
struct SimulationState;

// About a second of one core's work: the most pairs a step may visit before its inputs are
// refused (a hard-core radius beyond the cut-off) or warned about (a crowded box).
inline constexpr double PairsPerStepBound = 2e8;

// Refuses (UsageError) a hard-core radius beyond the cut-off under which each step of N
// particles in this box would visit more than PairsPerStepBound pairs: the hard-core test
// looks at every pair within the radius. Called before the set-up's first force pass.
void RefuseCostlyRadius(int N, int BoxWidth, int BoxHeight, Real radius, const InputNames& names);

// What makes every step of a set-up system slow or meaningless, as warnings: more than
// PairsPerStepBound pairs a step, a velocity bound that crosses the box in one step.
std::vector<std::string> StepCostWarnings(const SimulationState& s, const InputNames& names);
