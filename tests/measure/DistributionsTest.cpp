// The speed histogram, the pair distribution and the Maxwell-Boltzmann density on fixtures
// whose answers are known by hand.
#include "measure/Distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Distributions, KnownSpeedsFallInTheirBins) {
    // Speeds 0 and 1, 2.5 (from 1.5, 2), 5 (from 3, 4) and 12 (beyond) in 4 bins of 2.5.
    ParticleArray vx, vy;
    const double x[] = {0, 1, 1.5, 3, 12}, y[] = {0, 0, 2, 4, 0};
    for (int k = 1; k <= 5; ++k) {
        vx[k] = x[k - 1];
        vy[k] = y[k - 1];
    }
    Histogram h;
    h.Reset(10, 4);
    AddSpeeds(h, vx, vy, 5);
    EXPECT_EQ(h.counts, (std::vector<double>{2, 1, 1, 0}));
    EXPECT_EQ(h.beyond, 1);
    EXPECT_EQ(h.total, 5);
    EXPECT_EQ(h.samples, 1);
    // A density over all speeds: the bins integrate to the share inside the range.
    const std::vector<double> d = DensityPerBin(h);
    EXPECT_DOUBLE_EQ(d[0], 2 / (5 * 2.5));
    EXPECT_DOUBLE_EQ((d[0] + d[1] + d[2]) * h.BinWidth(), 4.0 / 5);
    // Fading keeps the shape and scales every weight.
    h.Fade(0.5);
    EXPECT_EQ(h.counts[0], 1);
    EXPECT_EQ(h.total, 2.5);
    EXPECT_EQ(DensityPerBin(h), d);
}

TEST(Distributions, SquareLatticePeaksAtItsSpacingAndItsDiagonal) {
    // 10 x 10 particles 1 apart in a 10 x 10 box: each has 4 neighbours at 1 and 4 at
    // sqrt(2), none closer.
    ParticleArray X, Y;
    int n = 0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            ++n;
            X[n] = i + 0.5;
            Y[n] = j + 0.5;
        }
    }
    Histogram h;
    h.Reset(5, 100); // bins of 0.05
    AddPairDistances(h, X, Y, n, 10, 10);
    EXPECT_EQ(h.counts[20], 200); // [1, 1.05): 100 x 4 / 2 pairs
    EXPECT_EQ(h.counts[28], 200); // [1.4, 1.45): sqrt(2)
    for (int b = 0; b < 20; ++b) {
        EXPECT_EQ(h.counts[static_cast<std::size_t>(b)], 0) << b;
    }
    const std::vector<double> g = PairDistribution(h, n, 100);
    const double ring = std::numbers::pi * (1.05 * 1.05 - 1.0);
    EXPECT_NEAR(g[20], 200 / (0.5 * 100 * 99 * ring / 100), 1e-9);
    EXPECT_EQ(std::max_element(g.begin(), g.end()) - g.begin(), 20);
    // Across the edges: minimum images, so the pair (0.5, 9.5) is 1 apart too.
    EXPECT_EQ(X[1], 0.5);
    EXPECT_EQ(X[91], 9.5);
}

TEST(Distributions, IdealGasHasGNearOne) {
    // Many snapshots of uncorrelated random positions: g(r) = 1 within noise.
    ParticleArray X, Y;
    Histogram h;
    h.Reset(5, 10);
    unsigned seed = 12345;
    const auto uniform = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int snapshot = 0; snapshot < 200; ++snapshot) {
        for (int k = 1; k <= 100; ++k) {
            X[k] = 20 * uniform();
            Y[k] = 10 * uniform();
        }
        AddPairDistances(h, X, Y, 100, 20, 10);
    }
    const std::vector<double> g = PairDistribution(h, 100, 200);
    for (std::size_t b = 2; b < g.size(); ++b) {
        EXPECT_NEAR(g[b], 1, 0.05) << b;
    }
}

TEST(Distributions, CellsCountTheSamePairsAsTheFullLoop) {
    // 2000 particles in a 60 x 40 box (cells used for the range 5), and the same counts
    // through all pairs (the range 25 leaves fewer than three cells a side).
    ParticleArray X, Y;
    X.Grow(2000);
    Y.Grow(2000);
    unsigned seed = 7;
    const auto uniform = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int k = 1; k <= 2000; ++k) {
        X[k] = 60 * uniform();
        Y[k] = 40 * uniform();
    }
    Histogram cells, all;
    cells.Reset(5, 50);
    all.Reset(25, 250);
    AddPairDistances(cells, X, Y, 2000, 60, 40);
    AddPairDistances(all, X, Y, 2000, 60, 40);
    for (std::size_t b = 0; b < 50; ++b) {
        EXPECT_EQ(cells.counts[b], all.counts[b]) << b;
    }
}

// A large system that left the box (a blown-up run, a particle a million box lengths away)
// counts the pairs of its positions brought back in, through cells and through all pairs.
TEST(Distributions, PositionsFarOutsideCountAsTheirImagesInTheBox) {
    ParticleArray X, Y, inX, inY;
    for (ParticleArray* a : {&X, &Y, &inX, &inY}) {
        a->Grow(2000);
    }
    for (int k = 1; k <= 2000; ++k) {
        const int column = k % 48, row = k / 48;
        inX[k] = column * 1.25 + 0.125; // in binary fractions: the shifts are exact
        inY[k] = row * 0.9375 + 0.0625;
        const Real shift = k % 3 == 0 ? 1e6 : k % 3 == 1 ? -1e6 : 1;
        X[k] = inX[k] + shift * 60;
        Y[k] = inY[k] - shift * 40;
    }
    for (const double range : {5.0, 25.0}) { // by cells, and by all pairs
        Histogram far, near;
        far.Reset(range, 50);
        near.Reset(range, 50);
        AddPairDistances(far, X, Y, 2000, 60, 40);
        AddPairDistances(near, inX, inY, 2000, 60, 40);
        EXPECT_EQ(far.counts, near.counts) << range;
    }
}

TEST(Distributions, MaxwellBoltzmannIsADensityWithMeanSquareTwoT) {
    for (const double T : {0.3, 1.0, 4.0}) {
        double integral = 0, second = 0;
        const double dv = 1e-3;
        for (double v = dv / 2; v < 40; v += dv) {
            integral += MaxwellBoltzmann2D(v, T) * dv;
            second += v * v * MaxwellBoltzmann2D(v, T) * dv;
        }
        EXPECT_NEAR(integral, 1, 1e-6) << T;
        EXPECT_NEAR(second, 2 * T, 1e-5) << T;
    }
}

} // namespace
