/*
 * Runs the force pass on a few hand-placed particles whose results can be worked out exactly. Each
 * test places particles, runs the pass on the shared state, and reads back velocities,
 * accelerations and the potential. The cases cover the cut-off at distance 2, folding across the
 * box edges, velocity exchange inside the hard core, and refused input.
 */
#include "engine/ForcePass.h"
#include "engine/ArithmeticFault.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Particle {
    Real x, y, vx, vy;
};

// A small system in a 10 x 10 box; accelerations start at garbage to show they are reset.
class ForcePass : public ::testing::Test {
  protected:
    SimulationState s;
    // References into s, so the tests read and write the very arrays the pass works on.
    ParticleArray &X = s.X, &Y = s.Y, &VX = s.VX, &VY = s.VY, &AX = s.AX, &AY = s.AY;
    Real potential = 0;

    // Fills places from 1 upwards and leaves potential alone; a test that places twice must reset
    // it itself if it matters.
    void Place(std::initializer_list<Particle> particles) {
        int k = 0;
        for (const Particle& p : particles) {
            ++k;
            X[k] = p.x;
            Y[k] = p.y;
            VX[k] = p.vx;
            VY[k] = p.vy;
            AX[k] = 99;
            AY[k] = 99;
        }
    }
    void Run(int n, Real radius) {
        s.BoxWidth = s.BoxHeight = 10;
        ComputeAccelerations(s, n, radius, potential);
    }
};

TEST_F(ForcePass, NoPairsChangeNothingButTheAccelerations) {
    Place({{3, 5, 1, 1}});
    Run(0, 0.5);
    EXPECT_EQ(AX[1], 99);
    Run(1, 0.5);
    EXPECT_EQ(AX[1], 0);
    EXPECT_EQ(AY[1], 0);
    EXPECT_EQ(potential, 0);
}

TEST_F(ForcePass, PairsAtTheCutOffGetNothing) {
    // The distance is exactly 2, which already counts as outside. The potential starts at 1.5 to
    // show that the pass adds to it and does not clear it.
    Place({{3, 5, 0, 0}, {5, 5, 0, 0}});
    potential = 1.5;
    Run(2, 0.5);
    EXPECT_EQ(AX[1], 0);
    EXPECT_EQ(AX[2], 0);
    EXPECT_EQ(potential, 1.5);
}

TEST_F(ForcePass, ForceFollowsTheSeparationAndTheMinimumImage) {
    Place({{3, 5, 0, 0}, {2, 5, 0, 0}});
    Run(2, 0.5);
    EXPECT_EQ(AX[1], 24);
    EXPECT_EQ(AX[2], -24);
    EXPECT_EQ(AY[1], 0);
    EXPECT_EQ(AY[2], 0);
    EXPECT_EQ(potential, 0);

    // The nearest image of particle 2 lies at 10.5, to the right of particle 1, so the repulsion
    // now pushes particle 1 left.
    Place({{9.5, 5, 0, 0}, {0.5, 5, 0, 0}}); // separation 9 folds to -1
    Run(2, 0.5);
    EXPECT_EQ(AX[1], -24);
    EXPECT_EQ(AX[2], 24);
}

TEST_F(ForcePass, ApproachingPairInsideTheCoreExchangesVelocitiesAndGetsNoForce) {
    // Separation -0.5 times relative velocity 2 is -1; a negative product means approaching. Both
    // velocity components change owner, not just the one along the line of centres.
    Place({{2.5, 5, 1, 0.25}, {3, 5, -1, -0.5}});
    Run(2, 0.8);
    EXPECT_EQ(VX[1], -1);
    EXPECT_EQ(VY[1], -0.5);
    EXPECT_EQ(VX[2], 1);
    EXPECT_EQ(VY[2], 0.25);
    EXPECT_EQ(AX[1], 0);
    EXPECT_EQ(AX[2], 0);
    EXPECT_EQ(potential, 0);
}

TEST_F(ForcePass, PairInsideTheCoreThatIsNotApproachingGetsTheFullForce) {
    Real f = 0, u = 0;
    PairForce(0.5, f, u);
    for (Real v : {0.0, 1.0}) { // at rest (s = 0) and moving apart
        // The product of separation and relative velocity is 0 at rest and 1 when moving apart;
        // neither is negative, so the force applies.
        Place({{2.5, 5, -v, 0}, {3, 5, v, 0}});
        potential = 0;
        Run(2, 0.8);
        EXPECT_EQ(VX[1], -v);
        EXPECT_EQ(AX[1], -0.5 * f);
        EXPECT_EQ(AX[2], 0.5 * f);
        EXPECT_EQ(potential, u);
    }
}

TEST_F(ForcePass, LaterPairsSeeExchangedVelocities) {
    // (1, 2) approach and exchange; with 2's velocity, 1 now approaches 3 and exchanges
    // again. Had (1, 3) seen 1's old velocity, it would have receded and taken a force.
    Place({{2, 5, 1, 0}, {2.5, 5, -1, 0}, {1.5, 5, 0, 0}});
    Run(3, 0.8);
    // After (1, 2) the velocities are -1, 1, 0. Pair (1, 3) then has separation 0.5 and relative
    // velocity -1, so it swaps too and leaves 0, 1, -1.
    EXPECT_EQ(VX[1], 0);
    EXPECT_EQ(VX[2], 1);
    EXPECT_EQ(VX[3], -1);
    EXPECT_EQ(potential, 0); // only (2, 3), at distance 1, took a force: u(1) = 0
    EXPECT_EQ(AX[2], 24);
    EXPECT_EQ(AX[3], -24);
}

TEST_F(ForcePass, RadiusAboveTheCutOffExchangesBeyondIt) {
    // At distance 2.5 the pair is past the cut-off but inside the radius of 3, so the core test
    // must not depend on the cut-off test.
    Place({{2, 5, 1, 0}, {4.5, 5, -1, 0}});
    Run(2, 3.0);
    EXPECT_EQ(VX[1], -1);
    EXPECT_EQ(VX[2], 1);
}

TEST_F(ForcePass, CoincidingParticlesAreADivisionByZero) {
    // Both are at rest, so no exchange takes the pair and it reaches the force at distance zero.
    Place({{2, 5, 0, 0}, {2, 5, 0, 0}});
    EXPECT_THROW(Run(2, 0.8), ArithmeticFault);
}

TEST_F(ForcePass, CountsAboveCapacityAreRefused) {
    EXPECT_THROW(Run(251, 0.8), std::out_of_range);
}

} // namespace
