#pragma once

#include "measure/Results.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the Measurements window's table is made of: a finished run (or a fresh
// configuration, which has no results) and the system it ran on.
struct MeasuredRun {
    enum class Source { None, Configuration, Run, MovieFrame, SweepPoint, Equilibration };
    Source source = Source::None;
    bool hasResults = false;
    RunResults results{};
    int particles = 0;
    int boxWidth = 0, boxHeight = 0;
    double radius = 0;
    double meanEnergy = 0;     // E, the run's mean total energy
    double initialEnergy = 0;  // E0, the configuration's
    double initialKinetic = 0; // K0, the configuration's kinetic energy
    double time = 0;           // simulated time at the end
    double runTime = 0;        // the run's own steps times dt
    double velocityBound = 0;  // the configuration's velocity bound
    std::uint64_t seed = 0;    // the random generator's seed of the session
    // From the samples, when they were taken over the whole run.
    std::optional<double> crossingRate; // edge crossings per particle per unit time
    std::optional<double> unwrappedMsd;
};

struct MeasurementRow {
    std::string name;
    std::string value;
    std::string tip;
};

// The table's rows, numbers in the general 4-digit format with `separator`.
std::vector<MeasurementRow> MeasurementRows(const MeasuredRun& run, char separator);

// The energy watch, one line of the table: "-0.0123 (-1.5 % of K)", K the kinetic energy;
// beyond 5 % it starts with "⚠ not conserved: ".
std::string EnergyChangeText(const RunResults& r, char separator);

// The run's energy drift per particle per unit time: (E - E0)/N over the time from the
// configuration to the middle of the run (not-a-number when that time is not positive).
double EnergyDriftRate(const MeasuredRun& run);
