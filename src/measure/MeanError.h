#pragma once

#include "engine/StepSeries.h"

#include <cstdint>
#include <limits>
#include <vector>

// How far an error of a mean can be trusted.
enum class ErrorStanding {
    TooShort,    // no error: the series is shorter than about 15 correlation times
    Provisional, // an error, but the blocks do not yet reach their plateau
    Reliable,    // an error, and the blocks reach their plateau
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

    static constexpr double MinCorrelationTimes = 15;
};

MeanError EstimateMeanError(const StepSeries& series);
MeanError EstimateMeanError(const std::vector<double>& values);
// Values independent by construction (systems of their own, not one after another): g = 1
// is known, so the plain standard error, from 2 values on; reliable from 16.
MeanError IndependentMeanError(const std::vector<double>& values);

// The variance of the mean of a series by the initial positive sequence (Geyer 1992): from
// the autocovariance gamma, (-gamma(0) + 2 sum_k (gamma(2k) + gamma(2k+1))) / n over the
// pairs before the first one whose sum is not positive; at least 0.
double InitialPositiveSequenceVariance(const std::vector<double>& series);

// "reliable", "provisional" or "too short": the word of files and tables.
const char* StandingWord(ErrorStanding standing);
