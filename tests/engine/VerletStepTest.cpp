/*
 * Checks one Verlet step twice over. Small cases with hand-computed results pin down the drift,
 * the half-kicks, the wrap with its flux and the sums, and others ask for an exception on overflow
 * or on too high a count. The last test then runs the step with its listed force pass beside a
 * plain reference step built on the all-pairs pass, and demands equal bits after each step. Both
 * sides add to sums held in the state, so these carry over from step to step.
 */
#include "engine/VerletStep.h"
#include "engine/ArithmeticFault.h"

#include "engine/BoxGeometry.h"
#include "engine/ForcePass.h"
#include "engine/InitialConfiguration.h"
#include "engine/PeriodicWrap.h"

#include "StateFixture.h"
#include "TrajectorySystem.h"

#include <limits>

namespace {

class Verlet : public FreshState {
  protected:
    // dt2 is passed apart from dt so that a test can give a square that does not match its time
    // step.
    void Step(int n, Real dt, Real dt2, int width = 10, int height = 10) {
        SimulationState& s = State;
        s.BoxWidth = width, s.BoxHeight = height;
        s.TimeStep = dt, s.TimeStepSquared = dt2;
        VerletStep(s, n, s.PotentialSum, s.KineticSum);
    }
};

TEST_F(Verlet, NoParticlesOnlyAdvancesTime) {
    Step(0, 0.1, 0.01);
    Step(0, 0.1, 0.01);
    EXPECT_DOUBLE_EQ(State.Time, 0.2);
    EXPECT_EQ(State.KineticSum, 0);
}

TEST_F(Verlet, FreeParticleMovesStraight) {
    State.X[1] = 5;
    State.Y[1] = 5;
    State.VX[1] = 1;
    State.VY[1] = -2;
    Step(1, 0.1, 0.01);
    EXPECT_DOUBLE_EQ(State.X[1], 5.1);
    EXPECT_DOUBLE_EQ(State.Y[1], 4.8);
    EXPECT_EQ(State.VX[1], 1);
    EXPECT_EQ(State.VY[1], -2);
    EXPECT_EQ(State.AX[1], 0);
    // 0.5 * (1 * 1 + 2 * 2) = 2.5.
    EXPECT_EQ(State.KineticSum, 2.5);
    EXPECT_EQ(State.VirialSum, 0);
}

TEST_F(Verlet, AccelerationOnEntryDriftsAndKicksOnce) {
    State.X[1] = 5;
    State.Y[1] = 5;
    State.AX[1] = 2;
    Step(1, 0.1, 0.01);
    // 5 + 0.5 * 2 * 0.01 = 5.01, from the acceleration held on entry.
    EXPECT_DOUBLE_EQ(State.X[1], 5.01);
    EXPECT_DOUBLE_EQ(State.VX[1], 0.1); // first half-kick only: the pass sets AX to 0
    EXPECT_EQ(State.AX[1], 0);
}

TEST_F(Verlet, TimeStepSquaredIsUsedAsPassed) {
    State.X[1] = 5;
    State.AX[1] = 2;
    Step(1, 0.1, 0.04);
    // 0.5 * 2 * 0.04 moves it by 0.04; squaring dt inside the step would give 5.01.
    EXPECT_DOUBLE_EQ(State.X[1], 5.04);
}

TEST_F(Verlet, CrossingTheRightEdgeWrapsAndCountsTheFlux) {
    State.X[1] = 9.9;
    State.Y[1] = 5;
    State.VX[1] = 2;
    Step(1, 0.1, 0.01);
    // 9.9 + 2 * 0.1 = 10.1 wraps to 0.1, with a tolerance for the rounding of the subtraction.
    EXPECT_NEAR(State.X[1], 0.1, 1e-12);
    EXPECT_EQ(State.FluxX, 2);

    State = SimulationState{};
    State.X[1] = 9.5;
    State.VX[1] = 5; // lands exactly on the edge: inside
    Step(1, 0.1, 0.01);
    EXPECT_EQ(State.X[1], 10);
    EXPECT_EQ(State.FluxX, 0);
}

TEST_F(Verlet, MotionThatStopsBeingFiniteIsAnOverflow) {
    State.X[1] = 5;
    State.VX[1] = 1e300;
    try {
        // The drift of 1e300 * 1e10 = 1e310 is beyond the largest double, about 1.8e308.
        Step(1, 1e10, 1e20);
        FAIL() << "no fault";
    } catch (const ArithmeticFault& fault) {
        EXPECT_STREQ(fault.what(), OverflowText);
    }
}

TEST_F(Verlet, VelocitiesTooLargeToSquareAreAnOverflow) {
    State.X[1] = 5;
    State.VX[1] = 1e200;
    // The drift is only 1e-100, so the position stays at 5; the fault must come from the square,
    // 1e400.
    EXPECT_THROW(Step(1, 1e-300, 0.0), ArithmeticFault);
}

TEST_F(Verlet, CountsAboveCapacityAreRefused) {
    EXPECT_THROW(Step(251, 0.1, 0.01), std::out_of_range);
}

// The step written plainly, one particle at a time: drift, wrap with its flux, half-kick,
// the all-pairs pass, half-kick and sums.
void PlainStep(System& s, int n, int width, int height, Real dt) {
    s.BoxWidth = width, s.BoxHeight = height;
    const Real dt2 = dt * dt;
    s.Time += dt;
    for (int i = 1; i <= n; ++i) {
        Real x = s.X[i] + s.VX[i] * dt + 0.5 * s.AX[i] * dt2;
        Real y = s.Y[i] + s.VY[i] * dt + 0.5 * s.AY[i] * dt2;
        // The flux takes the velocity from before the half-kick, so the wrap has to come first to
        // give the same bits.
        PeriodicWrap(x, y, s.FluxX, s.FluxY, s.VX[i], s.VY[i], width, height);
        s.X[i] = x;
        s.Y[i] = y;
        // This half-kick needs the old accelerations, which the pass below overwrites; the pass
        // also reads the velocities to decide on hard-core exchanges.
        s.VX[i] += 0.5 * s.AX[i] * dt;
        s.VY[i] += 0.5 * s.AY[i] * dt;
    }
    ComputeAccelerationsAllPairs(s, n, s.ParticleRadius, s.PotentialSum);
    for (int i = 1; i <= n; ++i) {
        s.VX[i] += 0.5 * s.AX[i] * dt;
        s.VY[i] += 0.5 * s.AY[i] * dt;
        s.KineticSum += 0.5 * (s.VX[i] * s.VX[i] + s.VY[i] * s.VY[i]);
        s.VirialSum += s.X[i] * s.AX[i] + s.Y[i] * s.AY[i];
    }
}

// The step as it runs (vector loops, wrap only when a particle left, neighbour list) against
// the plain step, with particles crossing the edges all along.
TEST_F(Verlet, SameBitsAsThePlainStepWithParticlesCrossingTheEdges) {
    struct Case {
        int n;
        Real density, vmax;
    };
    for (const Case c : {Case{50, 0.05, 5}, Case{250, 0.8, 3}}) {
        System fast;
        fast.ParticleRadius = 0.9;
        fast.Random.Seed(5);
        fast.ParticleCount = c.n;
        ComputeBoxGeometry(c.n, c.density, 592, 316, fast.RowCount, fast.BoxWidth, fast.BoxHeight);
        const int width = fast.BoxWidth, height = fast.BoxHeight;
        InitialConfiguration(fast, c.vmax);
        // Copied after the configuration, so both start from the same bits.
        System plain = fast;
        int crossingSteps = 0;
        for (int step = 1; step <= 3000; ++step) {
            const Real fluxBefore = plain.FluxX + plain.FluxY;
            fast.Step(ComputeAccelerations, c.n, width, height, 0.002);
            PlainStep(plain, c.n, width, height, 0.002);
            // Tested with != because a particle that crosses against its velocity lowers the flux.
            crossingSteps += plain.FluxX + plain.FluxY != fluxBefore ? 1 : 0;
            ASSERT_TRUE(fast.SameBits(plain)) << c.n << " particles: parted at step " << step;
        }
        // Without enough crossings the comparison would say nothing about the wrap.
        EXPECT_GT(crossingSteps, 20) << c.n << " particles";
    }
}

} // namespace
