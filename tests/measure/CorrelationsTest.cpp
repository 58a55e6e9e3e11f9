/*
 * Checks the reference snapshot that the correlation sums are measured against, and the adding of
 * each sampled state to those sums. The tests fill the shared State by hand, save it as the
 * reference, sometimes change it, then accumulate and compare with sums worked out on paper.
 * Particles are numbered from 1. Saving has to come before accumulating, because it sets the
 * starting positions and velocities and clears the running sums.
 */
#include "measure/Correlations.h"

#include "../engine/StateFixture.h"

namespace {

class Correlations : public FreshState {
  protected:
    void Save(int n) {
        SimulationState& s = State;
        SaveReference(s.X, s.Y, s.VX, s.VY, n, s.PotentialSum, s.KineticSum, s.FluxX, s.FluxY,
                      s.VirialSum, s.SumDisplacementSq, s.SumVelocityCorrelation, s.X0, s.Y0, s.VX0,
                      s.VY0);
    }
    void Accumulate(int n) {
        SimulationState& s = State;
        AccumulateCorrelations(n, s.SumDisplacementSq, s.SumVelocityCorrelation, s.X, s.Y, s.VX,
                               s.VY, s.X0, s.Y0, s.VX0, s.VY0);
    }
};

TEST_F(Correlations, SaveCopiesAndZeroesButKeepsTime) {
    State.X[1] = 1, State.Y[1] = 2, State.VX[1] = 3, State.VY[1] = 4;
    // Particle 2 lies beyond the n = 1 saved below, so its old reference value of 9 must survive
    // the copy.
    State.X0[2] = 9;
    State.Time = 5;
    State.PotentialSum = State.KineticSum = State.FluxX = State.FluxY = 1;
    State.VirialSum = State.SumDisplacementSq = State.SumVelocityCorrelation = 1;
    Save(1);
    EXPECT_EQ(State.X0[1], 1);
    EXPECT_EQ(State.VY0[1], 4);
    EXPECT_EQ(State.X0[2], 9);
    EXPECT_EQ(State.Time, 5);
    for (Real v : {State.PotentialSum, State.KineticSum, State.FluxX, State.FluxY, State.VirialSum,
                   State.SumDisplacementSq, State.SumVelocityCorrelation}) {
        EXPECT_EQ(v, 0);
    }
}

TEST_F(Correlations, WithoutStepsDisplacementIsZeroAndCorrelationTwiceKinetic) {
    // With the reference equal to the current state, each particle adds its squared speed: 9 + 16
    // + 1 = 26.
    State.VX[1] = 3, State.VY[1] = 4, State.VX[2] = -1;
    Save(2);
    Accumulate(2);
    EXPECT_EQ(State.SumDisplacementSq, 0);
    EXPECT_EQ(State.SumVelocityCorrelation, 26);
    Accumulate(2); // without a new reference, the terms are added again
    EXPECT_EQ(State.SumVelocityCorrelation, 52);
}

TEST_F(Correlations, DisplacementUsesWrappedPositions) {
    State.X[1] = 0.1;
    Save(1);
    // The plain difference 42.9 - 0.1 = 42.8 is squared, with no minimum image taken.
    State.X[1] = 43 - 0.1; // moved 0.2 to the left across the edge
    Accumulate(1);
    EXPECT_DOUBLE_EQ(State.SumDisplacementSq, (43 - 0.2) * (43 - 0.2));
}

TEST_F(Correlations, NoParticlesStillZeroesTheSums) {
    State.KineticSum = 3;
    Save(0);
    Accumulate(0);
    EXPECT_EQ(State.KineticSum, 0);
    EXPECT_EQ(State.SumDisplacementSq, 0);
}

} // namespace
