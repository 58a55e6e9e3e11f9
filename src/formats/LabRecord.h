#pragma once

#include "measure/Results.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// What a row of the lab record comes from.
enum class RecordKind : std::uint8_t { Configuration, Run, Movie, SweepPoint, Equilibration };

// One command's inputs and results. An input a command does not use is not-a-number
// (an empty cell); a configuration has no results.
struct LabRow {
    RecordKind kind = RecordKind::Configuration;
    bool hasResults = false;
    bool inEquilibrium = false;
    // Density, # of Particles, Radius of Particles, Time Interval, Max. Velocity,
    // # of Time Intervals, TimeToEquilibrium.
    std::array<double, 7> inputs{};
    RunResults results{};
    double meanEnergy = 0;     // E: mean kinetic plus mean potential energy of the run
    double initialEnergy = 0;  // E0: the configuration's total energy
    double initialKinetic = 0; // K0: its kinetic energy (the equilibrium bound's other term)
    // The configuration's velocity bound: Max. Velocity, or a sweep point's own draw.
    double velocityBound = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t seed = 0; // the random generator's seed of the session
    // An equilibration's temperature, which its TimeToEquilibrium steps were coupled to.
    double temperatureTarget = std::numeric_limits<double>::quiet_NaN();
};

// A row's kind as the record's `what` column names it ("Initial Configuration", "Run",
// "Movie", "P-T point", "Equilibration").
const char* RecordKindName(RecordKind kind);

// The captions of the seven inputs and the nine outputs, in the order of LabRow.
const std::array<const char*, 7>& InputCaptions();
const std::array<const char*, 9>& OutputCaptions();

// The results of the window's session, one row per command, in memory until the user
// saves or copies them. It keeps the session's first MaxRows rows and counts the later ones,
// so that a long sweep holds no more memory than a short one, and every row kept can still
// be replayed from the start.
class LabRecord {
  public:
    static constexpr std::size_t MaxRows = 10000;

    void Append(const LabRow& row);
    const std::vector<LabRow>& Rows() const { return rows_; }
    // The rows that came after the first MaxRows and were not kept.
    long NotKept() const { return notKept_; }

    // CSV: a header (sequence, what, the captions, E, E0, equilibrium, K0, then the
    // mechanical pressure, its standard error, the actual density and the compressibility
    // factor, the velocity bound, E and E0 per particle, the energy watch (the change over
    // the run per particle and relative to max(K0, <K>), 1 beyond 5 %), the seed and an
    // equilibration's temperature_target), then one line per row, numbers exact
    // (FullPrecision) with '.' as separator. When rows were not kept a last line says so
    // (NotKeptLine).
    std::string Csv() const;

  private:
    std::vector<LabRow> rows_;
    long notKept_ = 0;
};

// The record's last line when `notKept` rows after the first MaxRows were not kept, without
// its line feed ("# the record holds its first 10000 rows; 25 later rows were not kept").
std::string NotKeptLine(long notKept);

// The nine results as numbers, in the order of the output fields.
std::array<double, 9> ResultValues(const RunResults& results);
