#pragma once

#include "engine/Real.h"
#include "lab/PlanDefaults.h"

#include <string>
#include <vector>

struct SimulationState;

// Consecutive measured runs of one system, `steps` steps each; they stop after a run out of
// equilibrium.
struct RunsPlan {
    int steps = PlanDefaults::Steps;
    int runs = PlanDefaults::Runs;
};

// The P-T sweep: `points` velocity bounds (drawn, or the given ones), each `repeat` times a
// fresh configuration settled `equilibrate` steps and measured as many; without `keepGoing`
// the sweep stops after a point out of equilibrium.
struct SweepPlan {
    int points = PlanDefaults::Points;
    int equilibrate = PlanDefaults::Equilibrate;
    int repeat = PlanDefaults::Repeat;
    std::vector<double> velocityBounds; // one point each instead of random bounds
    bool keepGoing = false;
};

// A fluid at a temperature: `equilibrate` steps coupled to it (Thermostat.h) before a plan's
// runs. (A sweep's temperatures couple each point's own settling steps.)
struct TemperatureTarget {
    double temperature = 1;
    int equilibrate = PlanDefaults::TargetEquilibrate;
};

// The most temperatures one sweep takes.
inline constexpr int MaxTemperatures = 1000;

// The time steps a plan takes when none of its runs or points stops it (the largest long long
// where they would not fit in one).
long long TotalSteps(const RunsPlan& plan);
long long TotalSteps(const SweepPlan& plan);

// The velocity bound of the plan's bound number `bound` (from 1): the one given, or one drawn
// now from the state's generator (SweepVelocityBound).
Real PointBound(const SweepPlan& plan, int bound, SimulationState& s);

// The names of a plan's stretches of steps in messages: "run 3", "point 2" and
// "point 2 (equilibration)".
std::string RunName(long long run);
std::string PointName(long long point);
std::string SettlingName(long long point);
inline constexpr const char* EquilibrationName = "equilibration"; // before a plan's runs
