#include "measure/MeanError.h"

#include "measure/Autocovariance.h"

#include <algorithm>
#include <cmath>

namespace {

// The sum of the pair sums gamma(2k) + gamma(2k+1) before the first that is not positive;
// not-a-number when the lags given end before that.
double PairSums(const std::vector<double>& gamma) {
    double sum = 0;
    for (std::size_t k = 0; k + 1 < gamma.size(); k += 2) {
        const double pair = gamma[k] + gamma[k + 1];
        if (!(pair > 0)) {
            return sum;
        }
        sum += pair;
    }
    return MeanError::None;
}

// How many lags direct sums may take before giving up for the Fourier transform: half of
// what costs as much as the transform of M values, 4 M log2(M) / n (measured: a lag's sum
// costs a sixth of a nanosecond per value, each of the two transforms' M/2 log2 M
// butterflies about one and a third).
std::size_t DirectLagBudget(std::size_t n) {
    std::size_t size = 1, log2 = 0;
    while (size < 2 * n) {
        size *= 2;
        ++log2;
    }
    return std::max<std::size_t>(32, 4 * size * log2 / n);
}

} // namespace

double InitialPositiveSequenceVariance(const std::vector<double>& series) {
    const std::size_t n = series.size();
    if (n < 2) {
        return MeanError::None;
    }
    // Most series lose their correlation within a few dozen lags: direct sums, lag by lag,
    // find the end of the sequence there; only longer correlations need every lag at once.
    const std::vector<double> centred = Centred(series);
    const std::size_t budget = std::min(n, DirectLagBudget(n));
    std::vector<double> gamma;
    double sum = 0;
    bool ended = false;
    for (std::size_t k = 0; k < budget && !ended; ++k) {
        gamma.push_back(LagCovariance(centred, k));
        if (k % 2 == 1) {
            const double pair = gamma[k - 1] + gamma[k];
            ended = !(pair > 0);
            sum += ended ? 0 : pair;
        }
    }
    if (!ended) {
        gamma = Autocovariance(series);
        sum = PairSums(gamma);
        if (std::isnan(sum)) { // every pair positive: the last odd lag has no partner
            sum = 0;
            for (std::size_t k = 0; k + 1 < n; k += 2) {
                sum += gamma[k] + gamma[k + 1];
            }
        }
    }
    return std::max(0.0, (2 * sum - gamma[0]) / static_cast<double>(n));
}

MeanError EstimateMeanError(const StepSeries& series) {
    MeanError e;
    const BlockAverage& blocks = series.Blocks();
    const std::int64_t n = series.Count();
    const std::vector<double>& kept = series.Kept();
    if (n < 2 || kept.size() < 2) {
        return e;
    }
    for (const double v : kept) {
        if (!std::isfinite(v)) {
            return e;
        }
    }
    const double ipsVariance = InitialPositiveSequenceVariance(kept);
    // The steps' own variance (1/n form, as gamma(0) of the steps) gives g in steps even
    // where the kept values are means of longer blocks.
    const double naive = blocks.LevelError(0);
    const double stepVariance = naive * naive * static_cast<double>(n - 1);
    if (!(stepVariance > 0)) { // a constant series: its mean is exact
        e.StandardError = 0;
        e.CorrelationSteps = 1;
        e.Standing = ErrorStanding::Reliable;
        e.Source = ErrorSource::Run;
        return e;
    }
    const double g = ipsVariance * static_cast<double>(n) / stepVariance;
    e.CorrelationSteps = g;
    const double needed = std::ceil(MeanError::MinCorrelationTimes * std::max(1.0, g));
    if (static_cast<double>(n) < needed) {
        e.StepsNeeded = static_cast<std::int64_t>(needed);
        return e;
    }
    const double blocked = blocks.LargestError(BlockAverage::MinBlocks);
    const double ips = std::sqrt(ipsVariance);
    e.StandardError = std::isnan(blocked) ? ips : std::max(ips, blocked);
    e.Standing = blocks.HasPlateau() ? ErrorStanding::Reliable : ErrorStanding::Provisional;
    e.Source = ErrorSource::Run;
    return e;
}

namespace {

// The steps' own variance of a series, 1/n form (as EstimateMeanError takes it).
double StepVariance(const StepSeries& series) {
    const double naive = series.Blocks().LevelError(0);
    return naive * naive * static_cast<double>(series.Count() - 1);
}

// Whether the means of the first and second half of the kept values differ by more than
// SettlingErrors errors of their difference (about twice the whole series' error).
bool HalvesDiffer(const StepSeries& series, double standardError) {
    const std::vector<double>& kept = series.Kept();
    const std::size_t half = kept.size() / 2;
    if (half == 0 || !(standardError > 0)) { // no error, or an exact mean
        return false;
    }
    double first = 0, second = 0;
    for (std::size_t k = 0; k < half; ++k) {
        first += kept[k];
        second += kept[half + k];
    }
    const double difference = std::abs(first - second) / static_cast<double>(half);
    return difference > MeanError::SettlingErrors * 2 * standardError;
}

// Whether the run's mean and the trajectory's settled part's differ by more than
// SettlingErrors of their errors combined: the state still moving from run to run.
bool DiffersFrom(const StepSeries& run, double standardError, const TrajectoryContext& t) {
    if (std::isnan(t.StandardError) || !(standardError > 0)) {
        return false;
    }
    const double scale =
        std::sqrt(standardError * standardError + t.StandardError * t.StandardError);
    return std::abs(run.Mean() - t.Mean) > MeanError::SettlingErrors * scale;
}

MeanError NoError(ErrorStanding standing, double g, std::int64_t needed) {
    MeanError e;
    e.Standing = standing;
    e.CorrelationSteps = g;
    e.StepsNeeded = needed;
    return e;
}

// A run's error with the trajectory's correlation time known: given from
// MinTrajectoryCorrelationTimes of it (the run's own g, noisy at such lengths, no longer
// decides who gets an error), with the larger g (the trajectory's for a mean over the run's
// length: TrajectoryCorrelationAt). With the trajectory's, the run's variance is
// short of the state's by about g/n (its mean is fitted to it): var n/(n - g) g / n.
MeanError WithTrajectory(const StepSeries& run, double gRun, const TrajectoryContext& t) {
    const double gTrajectory = TrajectoryCorrelationAt(t, run.Count());
    const double g = std::max(gRun, gTrajectory);
    const double n = static_cast<double>(run.Count());
    const double needed = std::ceil(MeanError::MinTrajectoryCorrelationTimes * t.CorrelationSteps);
    if (n < needed) {
        return NoError(ErrorStanding::TooShort, g, static_cast<std::int64_t>(needed));
    }
    const bool longer = gTrajectory >= gRun;
    const double core = longer ? std::sqrt(StepVariance(run) * gTrajectory / (n - gTrajectory))
                               : std::sqrt(StepVariance(run) * gRun / n);
    const double blocked = run.Blocks().LargestError(BlockAverage::MinBlocks);
    MeanError e;
    e.CorrelationSteps = g;
    e.StandardError = std::isnan(blocked) ? core : std::max(core, blocked);
    e.Source = longer && e.StandardError == core ? ErrorSource::Trajectory : ErrorSource::Run;
    e.Standing = run.Blocks().HasPlateau() || t.Plateau ? ErrorStanding::Reliable
                                                        : ErrorStanding::Provisional;
    return e;
}

} // namespace

TrajectoryContext TrajectoryCorrelation(const TrajectorySeries& trajectory) {
    TrajectoryContext t;
    const StepSeries& settled = trajectory.Settled();
    const MeanError e = EstimateMeanError(settled);
    const double g = e.CorrelationSteps;
    if (std::isnan(g) ||
        static_cast<double>(settled.Count()) < TrajectoryCorrelationTimes * std::max(1.0, g)) {
        return t;
    }
    t.CorrelationSteps = g;
    t.Plateau = e.StandardError == 0 || settled.Blocks().HasPlateau();
    t.Mean = settled.Mean();
    t.StandardError = e.StandardError;
    const BlockAverage& blocks = settled.Blocks();
    const double step = blocks.LevelError(0);
    for (int k = 0; k < BlockAverage::Levels; ++k) {
        const std::int64_t length = std::int64_t{1} << k;
        const double level = blocks.LevelError(k);
        t.LengthCorrelationSteps[static_cast<std::size_t>(k)] =
            settled.Count() / length >= TrajectoryContext::LengthBlocks && step > 0
                ? level * level / (step * step)
                : MeanError::None;
    }
    return t;
}

double TrajectoryCorrelationAt(const TrajectoryContext& t, std::int64_t n) {
    const double log2n = std::log2(static_cast<double>(std::max<std::int64_t>(n, 1)));
    const int k = std::min(static_cast<int>(log2n), BlockAverage::Levels - 2);
    const double below = t.LengthCorrelationSteps[static_cast<std::size_t>(k)];
    const double above = t.LengthCorrelationSteps[static_cast<std::size_t>(k) + 1];
    if (std::isnan(below) || std::isnan(above)) {
        return t.CorrelationSteps;
    }
    const double share = log2n - k;
    return std::max(1.0, below + share * (above - below));
}

MeanError EstimateRunError(const StepSeries& run, const TrajectoryContext& trajectory) {
    MeanError e = EstimateMeanError(run);
    const double gTrajectory = trajectory.CorrelationSteps;
    const std::int64_t n = run.Count();
    if (!std::isnan(gTrajectory) && !std::isnan(e.CorrelationSteps) && e.StandardError != 0) {
        e = WithTrajectory(run, e.CorrelationSteps, trajectory);
    }
    if (trajectory.RunAtLattice) {
        return NoError(ErrorStanding::Settling, e.CorrelationSteps, e.StepsNeeded);
    }
    // Judged with the trajectory's correlation time where it is known (a trend within the
    // run lengthens the run's own, and would hide itself in the error it makes), from as many
    // of them as an error needs: a shorter run's own variance says too little.
    const double length = static_cast<double>(n);
    const bool known = !std::isnan(gTrajectory) &&
                       length >= MeanError::MinTrajectoryCorrelationTimes * gTrajectory;
    const double judge = std::isnan(gTrajectory) ? e.StandardError
                         : known
                             ? std::sqrt(StepVariance(run) * gTrajectory / (length - gTrajectory))
                             : MeanError::None;
    if (HalvesDiffer(run, judge) || DiffersFrom(run, judge, trajectory)) {
        return NoError(ErrorStanding::Settling, e.CorrelationSteps, 0);
    }
    return e;
}

MeanError EstimateMeanError(const std::vector<double>& values) {
    StepSeries series;
    for (const double v : values) {
        series.Add(v);
    }
    return EstimateMeanError(series);
}

MeanError IndependentMeanError(const std::vector<double>& values) {
    MeanError e;
    BlockAverage blocks;
    for (const double v : values) {
        blocks.Add(v);
    }
    if (blocks.Count() < 2) {
        e.StepsNeeded = 2;
        return e;
    }
    e.StandardError = blocks.LevelError(0);
    e.CorrelationSteps = 1;
    e.Source = ErrorSource::Run;
    e.Standing = blocks.Count() >= BlockAverage::MinBlocks ? ErrorStanding::Reliable
                                                           : ErrorStanding::Provisional;
    return e;
}

const char* StandingWord(ErrorStanding standing) {
    switch (standing) {
    case ErrorStanding::Reliable:
        return "reliable";
    case ErrorStanding::Provisional:
        return "provisional";
    case ErrorStanding::Settling:
        return "settling";
    case ErrorStanding::Drifting:
        return "energy drifts";
    case ErrorStanding::TooShort:
        break;
    }
    return "too short";
}

const char* SourceWord(ErrorSource source) {
    switch (source) {
    case ErrorSource::Run:
        return "run";
    case ErrorSource::Trajectory:
        return "trajectory";
    case ErrorSource::None:
        break;
    }
    return "";
}
