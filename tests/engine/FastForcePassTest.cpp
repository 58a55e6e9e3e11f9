#include "engine/ArithmeticFault.h"
#include "engine/BoxGeometry.h"
#include "engine/ForcePass.h"
#include "engine/InitialConfiguration.h"
#include "engine/PeriodicWrap.h"
#include "engine/Threads.h"
#include "engine/VerletStep.h"

#include "TrajectorySystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The all-pairs pass, counting the particles whose velocity an exchange replaced.
int exchangedParticles = 0;
void CountingAllPairs(SimulationState& s, int N, Real radius, Real& potential) {
    const ParticleArray vx = s.VX;
    ComputeAccelerationsAllPairs(s, N, radius, potential);
    for (int k = 1; k <= N; ++k) {
        exchangedParticles += s.VX[k] != vx[k] ? 1 : 0;
    }
}

struct Case {
    const char* name;
    int n;
    Real density, radius, vmax;
    bool exchanges; // whether hard-core exchanges must happen
    bool everyPair; // whether the box is too small for a list of near pairs
};

class FastForcePass : public ::testing::TestWithParam<Case> {};

TEST_P(FastForcePass, SameBitsAsTheAllPairsLoopOver5000Steps) {
    const Case& c = GetParam();
    System fast;
    fast.Random.Seed(11);
    fast.ParticleCount = c.n;
    ComputeBoxGeometry(c.n, c.density, 592, 316, fast.RowCount, fast.BoxWidth, fast.BoxHeight);
    const int width = fast.BoxWidth, height = fast.BoxHeight;
    fast.ParticleRadius = c.radius;
    InitialConfiguration(fast, c.vmax);
    System reference = fast;
    exchangedParticles = 0;
    const Real dt = 0.002;
    for (int step = 1; step <= 5000; ++step) {
        fast.Step(ComputeAccelerations, c.n, width, height, dt);
        reference.Step(CountingAllPairs, c.n, width, height, dt);
        if (!fast.SameBits(reference)) {
            FAIL() << c.name << ": the passes part at step " << step;
        }
    }
    EXPECT_GT(fast.Neighbours.Builds(), 0) << c.name;
    EXPECT_EQ(fast.Neighbours.EveryPair(), c.everyPair) << c.name;
    if (c.exchanges) {
        EXPECT_GT(exchangedParticles, 0) << c.name;
        EXPECT_GT(fast.CollisionSum, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, FastForcePass,
    ::testing::Values(Case{"defaults", 50, 0.05, 0.9, 5, false, false},
                      Case{"dense", 250, 0.8, 0.9, 1, false, false},
                      Case{"dense with exchanges", 250, 0.8, 1.0, 1, true, false},
                      Case{"radius above the cut-off", 50, 0.05, 2.5, 5, true, false},
                      Case{"box too small for a list", 20, 0.8, 0.9, 2, false, true}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

} // namespace

namespace {

// A large system set up on the lattice and moved on by the fast pass until many pairs have
// come inside the hard core, on `threads` threads.
System MovedLargeSystem(int n, int threads, int steps, int& width, int& height, Real density = 0.8,
                        Real radius = 1.0) {
    System s;
    s.Random.Seed(5);
    s.Grow(n);
    s.ParticleCount = n;
    ComputeBoxGeometry(n, density, 592, 316, s.RowCount, s.BoxWidth, s.BoxHeight);
    width = s.BoxWidth, height = s.BoxHeight;
    s.Threads = threads;
    s.ParticleRadius = radius;
    InitialConfiguration(s, 5);
    for (int step = 1; step <= steps; ++step) {
        s.Step(ComputeAccelerations, n, width, height, 0.002);
    }
    return s;
}

// Systems beyond the window's: the list built from cells and the passes run in parts on
// two threads give the all-pairs loop's bits (its sums by rows and groups), exchanges
// included, and the thread count changes none. 10000 particles take the gathering pass on
// one thread and the pass that keeps nothing per pair on two; 20000 the latter on both.
TEST(LargeSystems, LargeSystemsKeepTheAllPairsBitsOnAnyNumberOfThreads) {
    for (const int n : {2000, 10000, 20000}) {
        int width = 0, height = 0;
        const System one = MovedLargeSystem(n, 1, 200, width, height);
        System fast = MovedLargeSystem(n, 2, 200, width, height);
        ASSERT_TRUE(fast.SameBits(one)) << n << " particles: one and two threads part";
        EXPECT_GT(fast.Neighbours.CellBuilds(), 0);
        if (ThreadsFor(n, 2) > 1) { // not in a build without threads (WebAssembly)
            // Exchanges across the parts' border waited for both parts.
            EXPECT_GT(fast.PassScratch.listed.waited, 0) << n;
        }

        // A few more steps beside the all-pairs loop, which changes velocities by exchanges.
        System reference = fast;
        exchangedParticles = 0;
        for (int step = 1; step <= 2; ++step) {
            fast.Step(ComputeAccelerations, n, width, height, 0.002);
            reference.Step(CountingAllPairs, n, width, height, 0.002);
            ASSERT_TRUE(fast.SameBits(reference)) << n << " particles: parted at step " << step;
        }
        EXPECT_GT(exchangedParticles, 0) << n;
        EXPECT_TRUE(fast.FluxX != 0 || fast.FluxY != 0) << n; // particles crossed the edges
        EXPECT_GT(fast.CollisionSum, 0) << n;                 // exchanges added their impulse terms
    }
}

// A particle thrown a million box lengths in one step (a blown-up system) comes back into the
// box, its crossings in the flux, and the list is rebuilt from its cells instead of giving way
// to every pair: on the gathering path and on the parts' path.
TEST(LargeSystems, AParticleThrownFarComesBackAndTheListKeepsItsCells) {
    for (const auto& [n, threads] : {std::pair{2000, 1}, std::pair{20000, 2}}) {
        int width = 0, height = 0;
        System s = MovedLargeSystem(n, threads, 5, width, height);
        const Real v = (1e6 + 0.37) * width / 0.002; // lands elsewhere in the box
        s.VX[7] = v;
        const int builds = s.Neighbours.Builds();
        const Real flux = s.FluxX;
        s.Step(ComputeAccelerations, n, width, height, 0.002);
        for (int k = 1; k <= n; ++k) {
            ASSERT_TRUE(s.X[k] >= 0 && s.X[k] <= width && s.Y[k] >= 0 && s.Y[k] <= height)
                << n << " particles: particle " << k << " at " << s.X[k] << ", " << s.Y[k];
        }
        EXPECT_EQ(s.Neighbours.Builds(), builds + 1) << n;
        EXPECT_FALSE(s.Neighbours.EveryPair()) << n;
        EXPECT_NEAR(s.FluxX - flux, 1e6 * v, 2 * v) << n;
        // The unwrapper learns every box length of the throw from the step's departures.
        const auto& left = s.Leaving;
        const bool listed = std::any_of(left.begin(), left.end(), [](const auto& part) {
            return std::any_of(part.begin(), part.end(), [](const Departure& d) {
                return d.k == 7 && std::fabs(d.wrapX + d.moreX) >= 1e6;
            });
        });
        EXPECT_TRUE(listed) << n;
    }
}

// The parts are cut by the threads' speeds: a part cut far from even (as if its thread had
// stalled) still gives the one-thread bits, and so does a step on one thread in between.
TEST(LargeSystems, PartsCutUnevenlyKeepTheBits) {
    if (ThreadsFor(20000, 3) == 1) {
        GTEST_SKIP() << "a build without threads";
    }
    int width = 0, height = 0;
    System one = MovedLargeSystem(20000, 1, 100, width, height);
    System fast = MovedLargeSystem(20000, 3, 100, width, height);
    PartCuts& cuts = fast.PassScratch.listed.cuts;
    ASSERT_EQ(cuts.Parts(), 3);
    cuts.seconds = {1.0, 1000.0, 1.0};
    const int builds = fast.Neighbours.Builds();
    for (int step = 0; step < 2000 && fast.Neighbours.Builds() <= builds + 1; ++step) {
        fast.Step(ComputeAccelerations, 20000, width, height, 0.002);
        one.Step(ComputeAccelerations, 20000, width, height, 0.002);
        if (fast.Neighbours.Builds() == builds + 1) {
            // The pass of the step that rebuilt the list ran on the new cut.
            EXPECT_LT(cuts.cuts[2] - cuts.cuts[1], cuts.cuts[1] - cuts.cuts[0]);
        }
        ASSERT_TRUE(fast.SameBits(one)) << "step " << step;
    }
    EXPECT_GT(fast.Neighbours.Builds(), builds + 1);
    // A step on one thread in between (the list not rebuilt) leaves the parts' cuts whole.
    for (const int threads : {1, 3}) {
        fast.Threads = threads;
        fast.Step(ComputeAccelerations, 20000, width, height, 0.002);
        one.Step(ComputeAccelerations, 20000, width, height, 0.002);
        ASSERT_TRUE(fast.SameBits(one)) << threads << " threads";
    }
    EXPECT_EQ(cuts.Parts(), 3);
}

// A sparse gas (fewer than two listed pairs per particle: the pass walks the pairs without
// the rows) keeps the all-pairs bits on one and two threads, exchanges (a hard core beyond
// the cut-off) included.
TEST(LargeSystems, SparseLargeSystemsKeepTheAllPairsBits) {
    int width = 0, height = 0;
    const System one = MovedLargeSystem(20000, 1, 300, width, height, 0.05, 2.5);
    ASSERT_NE(one.Neighbours.Owners(), nullptr);
    System fast = MovedLargeSystem(20000, 2, 300, width, height, 0.05, 2.5);
    ASSERT_TRUE(fast.SameBits(one)) << "one and two threads part";
    if (ThreadsFor(20000, 2) > 1) {
        EXPECT_GT(fast.PassScratch.listed.waited, 0);
    }
    System reference = fast;
    for (int step = 1; step <= 2; ++step) {
        fast.Step(ComputeAccelerations, 20000, width, height, 0.002);
        reference.Step(CountingAllPairs, 20000, width, height, 0.002);
        ASSERT_TRUE(fast.SameBits(reference)) << "parted at step " << step;
    }
    EXPECT_GT(fast.CollisionSum, 0);
    EXPECT_TRUE(fast.FluxX != 0 || fast.FluxY != 0);
}

// Two particles at one place in a large system are the pair loop's division by zero on any
// number of threads (not an exception lost inside a thread). The pass stopped halfway, so
// the next one starts its sums afresh: particles set back apart step as a system that never
// stopped.
TEST(LargeSystems, CoincidingParticlesOfALargeSystemAreADivisionByZero) {
    for (const int threads : {1, 2}) {
        int width = 0, height = 0;
        System s = MovedLargeSystem(20000, threads, 1, width, height);
        System apart = s;
        // Same place, velocity and acceleration: still at one place after the drift.
        for (ParticleArray* a : {&s.X, &s.Y, &s.VX, &s.VY, &s.AX, &s.AY}) {
            (*a)[15000] = (*a)[15001];
        }
        EXPECT_THROW(s.Step(ComputeAccelerations, 20000, width, height, 0.002), ArithmeticFault)
            << threads;
        s.X = apart.X;
        s.Y = apart.Y;
        s.VX = apart.VX;
        s.VY = apart.VY;
        s.AX = apart.AX;
        s.AY = apart.AY;
        for (int step = 0; step < 2; ++step) {
            s.Step(ComputeAccelerations, 20000, width, height, 0.002);
            apart.Step(ComputeAccelerations, 20000, width, height, 0.002);
        }
        for (int k = 1; k <= 20000; ++k) {
            ASSERT_EQ(s.AX[k], apart.AX[k]) << threads << " threads, particle " << k;
            ASSERT_EQ(s.AY[k], apart.AY[k]) << threads << " threads, particle " << k;
            ASSERT_EQ(s.VX[k], apart.VX[k]) << threads << " threads, particle " << k;
        }
    }
}

} // namespace
