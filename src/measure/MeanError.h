#pragma once

#include "engine/StepSeries.h"
#include "engine/TrajectorySeries.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// How far an error of a mean can be trusted.
enum class ErrorStanding {
    TooShort,    // no error: the series is shorter than about 15 correlation times
    Provisional, // an error, but the blocks do not yet reach their plateau
    Reliable,    // an error, and the blocks reach their plateau
    Settling,    // no error: the series is not stationary (the first run from a lattice, or
                 // its halves, or it and the trajectory before it, differ by many errors)
    Drifting,    // no error: the energy drifts, and the series with it
};

// Whose correlations an error was made with.
enum class ErrorSource {
    None,       // no error
    Run,        // the run's own
    Trajectory, // the whole trajectory's since the configuration or loaded state
};

// The standard error of the mean of a correlated series (one value per step, or one per
// run), the one rule behind every error the program prints. The error is the larger of
// the initial positive sequence estimate (Geyer: the autocovariance summed in adjacent
// pairs until a pair's sum is no longer positive) and the largest blocking estimate over
// the levels holding at least 16 blocks. It is given from MinCorrelationTimes correlation
// times on: at 25 the runs whose correlations happen to look short would be the ones given
// an error (of series 25 correlation times long, two thirds, their errors 18 % too small);
// at 15 nearly all of them are, and 7 % too small.
struct MeanError {
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    double StandardError = None; // not-a-number where too short
    // g = 1 + 2 sum rho(k) from the same sum: the steps that make one independent value
    // (not-a-number below 2 values).
    double CorrelationSteps = None;
    ErrorStanding Standing = ErrorStanding::TooShort;
    // Where too short: the values needed for an error, as far as the series can tell
    // (0 where it cannot tell at all).
    std::int64_t StepsNeeded = 0;
    ErrorSource Source = ErrorSource::None;

    static constexpr double MinCorrelationTimes = 15;
    // With the correlation time known from the trajectory, only the run's variance is
    // estimated from the run: it needs far fewer correlation times.
    static constexpr double MinTrajectoryCorrelationTimes = 5;
    // Halves of a run whose means differ by more than this many errors of the difference
    // are not one stationary series.
    static constexpr double SettlingErrors = 4;
};

// What a run's error may take from the trajectory it is part of.
struct TrajectoryContext {
    // The trajectory's correlation time in steps (not-a-number where not yet known) and
    // whether its blocks reach their plateau.
    double CorrelationSteps = MeanError::None;
    bool Plateau = false;
    // The settled part's mean and its standard error (not-a-number where it has none).
    double Mean = MeanError::None;
    double StandardError = MeanError::None;
    // The correlation time of a mean over 2^k steps, n Var(mean of n) / gamma(0) from the
    // variance of the settled part's blocks of that length (short of CorrelationSteps where
    // the correlations reach beyond n); not-a-number below LengthBlocks blocks.
    std::array<double, BlockAverage::Levels> LengthCorrelationSteps = [] {
        std::array<double, BlockAverage::Levels> none;
        none.fill(MeanError::None);
        return none;
    }();
    static constexpr std::int64_t LengthBlocks = 64;
    // The run began at a lattice, no step before it: the lattice is still melting.
    bool RunAtLattice = false;
};

// The trajectory's correlation time from its settled part, once that part is at least
// TrajectoryCorrelationTimes correlation times long (and a constant series': 1).
TrajectoryContext TrajectoryCorrelation(const TrajectorySeries& trajectory);
inline constexpr double TrajectoryCorrelationTimes = 100;
// The trajectory's correlation time for a mean over n steps: LengthCorrelationSteps
// interpolated in log2 n, CorrelationSteps where the blocks of that length are too few.
double TrajectoryCorrelationAt(const TrajectoryContext& trajectory, std::int64_t n);

MeanError EstimateMeanError(const StepSeries& series);
// The error of a run within a trajectory: the run's variance with the larger of the run's
// and the trajectory's correlation time, sqrt(var g / n) (Source says which; with the
// trajectory's, var n/(n - g) for the run's variance, short by g/n, and an error from
// MinTrajectoryCorrelationTimes of its correlation times); reliable where
// the run's or the trajectory's blocks reach their plateau; Settling (no error) where the run
// starts at a lattice, or where its halves' means, or its mean and the trajectory's settled
// part's, differ by SettlingErrors errors of the difference.
MeanError EstimateRunError(const StepSeries& run, const TrajectoryContext& trajectory);
MeanError EstimateMeanError(const std::vector<double>& values);
// Values independent by construction (systems of their own, not one after another): g = 1
// is known, so the plain standard error, from 2 values on; reliable from 16.
MeanError IndependentMeanError(const std::vector<double>& values);

// The variance of the mean of a series by the initial positive sequence (Geyer 1992): from
// the autocovariance gamma, (-gamma(0) + 2 sum_k (gamma(2k) + gamma(2k+1))) / n over the
// pairs before the first one whose sum is not positive; at least 0.
double InitialPositiveSequenceVariance(const std::vector<double>& series);

// "reliable", "provisional", "too short", "settling" or "energy drifts": the word of files
// and tables.
const char* StandingWord(ErrorStanding standing);
// "run" or "trajectory" ("" for no error): the word of files.
const char* SourceWord(ErrorSource source);
