// The error of a correlated mean, against hand computations and against series whose
// correlations are known exactly.
#include "measure/MeanError.h"
#include "measure/Autocovariance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

TEST(Autocovariance, FourierTransformAgreesWithDirectSums) {
    std::mt19937_64 random(3);
    for (const std::size_t n : {1u, 2u, 37u, 1000u, 4096u}) {
        std::vector<double> x(n);
        for (double& v : x) {
            v = 5 + static_cast<double>(random() % 1000) / 1000;
        }
        const std::vector<double> fast = Autocovariance(x);
        const std::vector<double> centred = Centred(x);
        ASSERT_EQ(fast.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(fast[k], LagCovariance(centred, k), 1e-12) << n << " lag " << k;
        }
    }
}

TEST(InitialPositiveSequence, HandComputedSeries) {
    // 1, 2, 3, 4 about 2.5: gamma = 1.25, 0.3125, -0.375, -0.5625; the first pair sums to
    // 1.5625, the second is negative: (2 * 1.5625 - 1.25) / 4.
    EXPECT_DOUBLE_EQ(InitialPositiveSequenceVariance({1, 2, 3, 4}), 0.46875);
    // Alternating values: gamma(0) + gamma(1) = 0, so the sum stops at once (floored at 0).
    EXPECT_EQ(InitialPositiveSequenceVariance({1, -1, 1, -1, 1, -1}), 0);
    EXPECT_TRUE(std::isnan(InitialPositiveSequenceVariance({1})));
}

TEST(MeanError, StandingFollowsTheLengthInCorrelationTimes) {
    std::mt19937_64 random(5);
    const auto noise = [&](std::size_t n) {
        std::vector<double> x(n);
        for (double& v : x) {
            v = static_cast<double>(random() % 1024);
        }
        return x;
    };
    EXPECT_EQ(EstimateMeanError(std::vector<double>{1}).StepsNeeded, 0); // cannot tell
    const MeanError ten = EstimateMeanError(noise(10));
    EXPECT_EQ(ten.Standing, ErrorStanding::TooShort);
    EXPECT_TRUE(std::isnan(ten.StandardError));
    EXPECT_GE(ten.StepsNeeded, 15);
    // Long enough for an error, too short for the blocks' plateau (about 500 values).
    const MeanError hundred = EstimateMeanError(noise(100));
    EXPECT_EQ(hundred.Standing, ErrorStanding::Provisional);
    EXPECT_GT(hundred.StandardError, 0);
    EXPECT_EQ(EstimateMeanError(noise(4096)).Standing, ErrorStanding::Reliable);
    // A constant is known exactly; a value that is not a number gives no error.
    const MeanError constant = EstimateMeanError(std::vector<double>(100, 7.5));
    EXPECT_EQ(constant.StandardError, 0);
    EXPECT_EQ(constant.CorrelationSteps, 1);
    std::vector<double> broken = noise(100);
    broken[50] = NAN;
    EXPECT_TRUE(std::isnan(EstimateMeanError(broken).StandardError));
}

// Normal deviates from a generator whose numbers the standard fixes, so that every
// platform draws the same series.
class Normal {
  public:
    explicit Normal(std::uint64_t seed) : random_(seed) {}
    double operator()() {
        const double u = (static_cast<double>(random_() >> 11) + 0.5) * 0x1p-53;
        const double v = (static_cast<double>(random_() >> 11) + 0.5) * 0x1p-53;
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }

  private:
    std::mt19937_64 random_;
};

// A stationary series with its autocorrelation rho(k) and variance gamma(0) known exactly.
struct KnownSeries {
    std::function<std::function<double()>(Normal&)> start; // a new series, in equilibrium
    std::function<double(int)> rho;
    double variance;
    double g; // 1 + 2 sum rho
};

// The exact variance of the mean of n values.
double TrueVarianceOfMean(const KnownSeries& s, int n) {
    double sum = 1;
    for (int k = 1; k < n; ++k) {
        sum += 2 * (1 - static_cast<double>(k) / n) * s.rho(k);
    }
    return s.variance * sum / n;
}

struct Outcome {
    double ratio = 0; // mean error given / the true standard error of the mean
    double given = 0; // the share of series that gave one
    double g = 0;     // mean correlation steps reported / the true g
};

Outcome Measure(const KnownSeries& s, int n, int series) {
    Normal normal(11);
    Outcome out;
    int given = 0;
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int r = 0; r < series; ++r) {
        auto next = s.start(normal);
        for (double& v : x) {
            v = next();
        }
        const MeanError e = EstimateMeanError(x);
        out.g += e.CorrelationSteps / s.g / series;
        if (!std::isnan(e.StandardError)) {
            out.ratio += e.StandardError;
            ++given;
        }
    }
    out.ratio /= given * std::sqrt(TrueVarianceOfMean(s, n));
    out.given = static_cast<double>(given) / series;
    return out;
}

KnownSeries Ar1(double phi, double variance) {
    const double sigma = std::sqrt(variance * (1 - phi * phi));
    return {[=](Normal& normal) {
                double x = std::sqrt(variance) * normal();
                return std::function<double()>([=, &normal]() mutable {
                    const double v = x;
                    x = phi * x + sigma * normal();
                    return v;
                });
            },
            [=](int k) { return std::pow(phi, k); }, variance, (1 + phi) / (1 - phi)};
}

// x(t) = 1.5 x(t-1) - 0.6 x(t-2) + noise: a damped oscillation of the correlations (some
// negative), g = 7.75.
KnownSeries Ar2() {
    constexpr double a1 = 1.5, a2 = -0.6;
    std::vector<double> rho{1, a1 / (1 - a2)};
    for (int k = 2; k < 200000; ++k) {
        rho.push_back(a1 * rho[k - 1] + a2 * rho[k - 2]);
    }
    const double variance = (1 - a2) / ((1 + a2) * ((1 - a2) * (1 - a2) - a1 * a1));
    return {[=](Normal& normal) {
                double x1 = 0, x2 = 0;
                auto step = [=, &normal]() mutable {
                    const double v = a1 * x1 + a2 * x2 + normal();
                    x2 = x1;
                    x1 = v;
                    return v;
                };
                for (int k = 0; k < 1000; ++k) { // into equilibrium
                    step();
                }
                return std::function<double()>(step);
            },
            [rho](int k) { return rho[static_cast<std::size_t>(k)]; }, variance,
            (1 + a2) * ((1 - a2) * (1 - a2) - a1 * a1) /
                ((1 - a2) * (1 - a1 - a2) * (1 - a1 - a2))};
}

// A fast part and a slow tail that carries two thirds of g ≈ 88, as a dense liquid's
// pressure has: 0.945 of the variance decays in 16 steps, 0.055 in 540.
KnownSeries TwoExponentials() {
    const KnownSeries fast = Ar1(0.9375, 0.945), slow = Ar1(std::exp(-1.0 / 540), 0.055);
    return {[=](Normal& normal) {
                auto a = fast.start(normal);
                auto b = slow.start(normal);
                return std::function<double()>([=]() mutable { return a() + b(); });
            },
            [=](int k) { return 0.945 * fast.rho(k) + 0.055 * slow.rho(k); }, 1,
            0.945 * fast.g + 0.055 * slow.g};
}

TEST(MeanError, HonestForSeriesOfKnownCorrelations) {
    struct Case {
        const char* name;
        KnownSeries series;
        double lengthInG; // the series' length in units of its g
        double low, high; // the bounds of the ratio
    };
    const KnownSeries ar1 = Ar1(0.95, 1), ar2 = Ar2();
    ASSERT_NEAR(ar1.g, 39, 1e-9);
    ASSERT_NEAR(ar2.g, 7.75, 1e-9);
    const KnownSeries tail = TwoExponentials();
    ASSERT_NEAR(tail.g, 88.7, 0.1);
    for (const Case& c :
         {Case{"AR(1)", ar1, 25, 0.9, 1.2}, Case{"AR(1)", ar1, 100, 0.9, 1.2},
          Case{"AR(1), kept in blocks", ar1, 2500, 0.9, 1.2}, Case{"AR(2)", ar2, 25, 0.9, 1.2},
          Case{"AR(2)", ar2, 400, 0.9, 1.2}, Case{"slow tail", tail, 200, 0.85, 1.2}}) {
        const int n = static_cast<int>(c.lengthInG * c.series.g);
        const Outcome out = Measure(c.series, n, 200);
        EXPECT_GT(out.ratio, c.low) << c.name << ", " << n << " values";
        EXPECT_LT(out.ratio, c.high) << c.name << ", " << n << " values";
        EXPECT_GT(out.given, 0.5) << c.name << ", " << n << " values";
        std::printf("%s, %d values (%g g): ratio %.3f, given %.2f, g %.3f of the truth\n", c.name,
                    n, c.lengthInG, out.ratio, out.given, out.g);
    }
}

// A trajectory with a slow tail: a fast AR(1) (4 steps) and 5 % of the variance in a slow one
// (50 steps), which carries 43 % of g. After 200 000 steps of trajectory, consecutive runs of
// 25, 100 and 1000 fast times: the error with the trajectory's correlation time is honest at
// each length; the run's own correlations alone miss the tail where the run is short.
TEST(RunError, TheTrajectorysCorrelationTimeCoversASlowTail) {
    const KnownSeries fast = Ar1(0.75, 0.95), slow = Ar1(std::exp(-1.0 / 50), 0.05);
    const double g = 0.95 * fast.g + 0.05 * slow.g;
    const KnownSeries tail{
        {}, [=](int k) { return 0.95 * fast.rho(k) + 0.05 * slow.rho(k); }, 1, g};
    struct Case {
        int lengthInFastTimes;
        int runs;
        double ownHigh; // the run's own ratio stays below this
    };
    for (const Case& c : {Case{25, 400, 0.85}, Case{100, 200, 0.95}, Case{1000, 60, 1.1}}) {
        Normal normal(17);
        auto a = fast.start(normal);
        auto b = slow.start(normal);
        TrajectorySeries trajectory;
        for (int k = 0; k < 200000; ++k) {
            trajectory.Add(a() + b());
        }
        const int n = 4 * c.lengthInFastTimes;
        double given = 0, own = 0, settling = 0, fromTrajectory = 0, ownGiven = 0;
        for (int r = 0; r < c.runs; ++r) {
            StepSeries run;
            for (int k = 0; k < n; ++k) {
                const double v = a() + b();
                run.Add(v);
                trajectory.Add(v);
            }
            const MeanError e = EstimateRunError(run, TrajectoryCorrelation(trajectory));
            const MeanError alone = EstimateMeanError(run);
            settling += e.Standing == ErrorStanding::Settling;
            if (!std::isnan(e.StandardError)) {
                given += e.StandardError / c.runs;
                fromTrajectory += e.Source == ErrorSource::Trajectory;
            }
            if (!std::isnan(alone.StandardError)) {
                own += alone.StandardError;
                ++ownGiven;
            }
        }
        const double truth = std::sqrt(TrueVarianceOfMean(tail, n));
        const double ratio = given / truth, ownRatio = own / ownGiven / truth;
        std::printf("%d fast times: ratio %.3f with the trajectory (%.2f from it), %.3f alone\n",
                    c.lengthInFastTimes, ratio, fromTrajectory / c.runs, ownRatio);
        EXPECT_GT(ratio, 0.85) << n;
        EXPECT_LT(ratio, 1.2) << n;
        EXPECT_LT(ownRatio, c.ownHigh) << n;
        EXPECT_LE(settling, 0.02 * c.runs) << n;
    }
}

// Where the mean is exact or the series cannot be one stationary series.
TEST(RunError, ExactWhereExactAndSettlingWhereNotStationary) {
    Normal normal(23);
    const auto noise = [&](int n, double mean) {
        StepSeries s;
        for (int k = 0; k < n; ++k) {
            s.Add(mean + normal());
        }
        return s;
    };
    const auto constant = [](int n) {
        StepSeries s;
        for (int k = 0; k < n; ++k) {
            s.Add(2.5);
        }
        return s;
    };
    TrajectorySeries quiet;
    for (int k = 0; k < 20000; ++k) {
        quiet.Add(normal());
    }
    const TrajectoryContext known = TrajectoryCorrelation(quiet);
    ASSERT_NEAR(known.CorrelationSteps, 1, 0.2);
    TrajectoryContext lattice;
    lattice.RunAtLattice = true;
    StepSeries jump = noise(1000, 0);
    for (int k = 0; k < 1000; ++k) {
        jump.Add(3 + normal());
    }
    struct Case {
        const char* name;
        StepSeries run;
        TrajectoryContext trajectory;
        ErrorStanding standing;
        double error; // not-a-number: none
    };
    for (const Case& c : {
             Case{"one value", constant(1), {}, ErrorStanding::TooShort, NAN},
             Case{"two equal values", constant(2), {}, ErrorStanding::Reliable, 0},
             Case{"a constant", constant(1000), known, ErrorStanding::Reliable, 0},
             Case{"the first run from a lattice", noise(2000, 0), lattice, ErrorStanding::Settling,
                  NAN},
             Case{"halves 3 apart", jump, known, ErrorStanding::Settling, NAN},
             // Alone, the jump is a long correlation: too short to say.
             Case{"halves 3 apart, no trajectory", jump, {}, ErrorStanding::TooShort, NAN},
             Case{"5 from the trajectory's mean", noise(2000, 5), known, ErrorStanding::Settling,
                  NAN},
         }) {
        const MeanError e = EstimateRunError(c.run, c.trajectory);
        EXPECT_EQ(e.Standing, c.standing) << c.name;
        if (std::isnan(c.error)) {
            EXPECT_TRUE(std::isnan(e.StandardError)) << c.name;
            EXPECT_EQ(e.Source, ErrorSource::None) << c.name;
        } else {
            EXPECT_EQ(e.StandardError, c.error) << c.name;
            EXPECT_EQ(e.Source, ErrorSource::Run) << c.name;
        }
    }
    // Noise like the trajectory's: an error of its own, as the plain one.
    const MeanError calm = EstimateRunError(noise(2000, 0), known);
    EXPECT_NEAR(calm.StandardError, 1 / std::sqrt(2000.0), 0.2 / std::sqrt(2000.0));
}

// The trajectory read is its latest half to three quarters, never the early part.
TEST(TrajectorySeries, TheSettledPartIsTheLatestHalfToThreeQuarters) {
    TrajectorySeries t;
    for (int k = 1; k <= 100000; ++k) {
        t.Add(k);
        if (k >= 256) {
            const double share = static_cast<double>(t.Settled().Count()) / k;
            ASSERT_GE(share, 0.5) << k;
            ASSERT_LE(share, 0.75) << k;
            ASSERT_EQ(t.FirstStep() + t.Settled().Count(), k);
        }
    }
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Settled().Count(), 0);
}

} // namespace
