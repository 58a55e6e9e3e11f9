#include "engine/VerletStep.h"
#include "engine/ArithmeticFault.h"

#include "StateFixture.h"

#include <limits>

namespace {

class Verlet : public FreshState {
  protected:
    void Step(int n, Real dt, Real dt2, int width = 10, int height = 10) {
        SimulationState& s = State;
        VerletStep(s.X, s.Y, s.VX, s.VY, s.AX, s.AY, n, width, height, dt, dt2, s.VirialSum,
                   s.FluxX, s.FluxY, s.PotentialSum, s.KineticSum, s.Time);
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
    EXPECT_EQ(State.KineticSum, 2.5);
    EXPECT_EQ(State.VirialSum, 0);
}

TEST_F(Verlet, AccelerationOnEntryDriftsAndKicksOnce) {
    State.X[1] = 5;
    State.Y[1] = 5;
    State.AX[1] = 2;
    Step(1, 0.1, 0.01);
    EXPECT_DOUBLE_EQ(State.X[1], 5.01);
    EXPECT_DOUBLE_EQ(State.VX[1], 0.1); // first half-kick only: the pass sets AX to 0
    EXPECT_EQ(State.AX[1], 0);
}

TEST_F(Verlet, TimeStepSquaredIsUsedAsPassed) {
    State.X[1] = 5;
    State.AX[1] = 2;
    Step(1, 0.1, 0.04);
    EXPECT_DOUBLE_EQ(State.X[1], 5.04);
}

TEST_F(Verlet, CrossingTheRightEdgeWrapsAndCountsTheFlux) {
    State.X[1] = 9.9;
    State.Y[1] = 5;
    State.VX[1] = 2;
    Step(1, 0.1, 0.01);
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
        Step(1, 1e10, 1e20);
        FAIL() << "no fault";
    } catch (const ArithmeticFault& fault) {
        EXPECT_STREQ(fault.what(), OverflowText);
    }
}

TEST_F(Verlet, VelocitiesTooLargeToSquareAreAnOverflow) {
    State.X[1] = 5;
    State.VX[1] = 1e200;
    EXPECT_THROW(Step(1, 1e-300, 0.0), ArithmeticFault);
}

TEST_F(Verlet, CountsAboveCapacityAreRefused) {
    EXPECT_THROW(Step(251, 0.1, 0.01), std::out_of_range);
}

} // namespace
