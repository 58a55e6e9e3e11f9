// The force pass's pressure terms and the per-step pressure, against hand computations.
#include "engine/BlockAverage.h"
#include "engine/ForcePass.h"
#include "engine/System.h"

#include "StateFixture.h"

#include <cmath>
#include <vector>

namespace {

// Three particles in a 10 x 10 box, hard-core radius 0.8: 1 and 2 approach at distance 0.5
// and exchange (s = (0 - 0) * 0 + (1 - (-1)) * (4.5 - 5) = -1), 3 sits 1.5 above 2 (a
// force) and 2 above 1 (none: the cut-off is strict).
class PressureTerms : public FreshState {
  protected:
    void SetUp() override {
        State = SimulationState{};
        State.ParticleRadius = 0.8;
        const Real x[] = {3, 3, 3}, y[] = {4.5, 5, 6.5}, vy[] = {1, -1, 0};
        for (int k = 1; k <= 3; ++k) {
            State.X[k] = x[k - 1];
            State.Y[k] = y[k - 1];
            State.VX[k] = 0;
            State.VY[k] = vy[k - 1];
        }
    }
    // f(1.5) r^2 written out: 24 (2 / r^14 - 1 / r^8) times r^2 = 2.25.
    static double HandPairVirial() {
        return 24 * (2 * std::pow(1.5, -14) - std::pow(1.5, -8)) * 2.25;
    }
};

TEST_F(PressureTerms, AForceAddsItsVirialAndAnExchangeItsImpulse) {
    for (const ForcePassFunction pass : {&ComputeAccelerations, &ComputeAccelerationsAllPairs}) {
        SetUp();
        Real potential = 0;
        State.PairVirialSum = 10; // the pass adds to the run's sums
        State.CollisionSum = 0.25;
        State.BoxWidth = State.BoxHeight = 10;
        pass(State, 3, 0.8, potential);
        EXPECT_EQ(State.VY[1], -1); // exchanged
        EXPECT_EQ(State.VY[2], 1);
        // The listed pass adds the exchanged pair's virial (24 (2 / 0.5^12 - 1 / 0.5^6)) with
        // the others and takes it out again: exact but for that sum's rounding.
        const double exchanged = 24 * (2 * std::pow(0.5, -12) - std::pow(0.5, -6));
        EXPECT_NEAR(State.StepPairVirial, HandPairVirial(), 1e-14 * exchanged);
        EXPECT_EQ(State.StepCollision, 1); // -s: positive, an impulse pushing the pair apart
        EXPECT_EQ(State.PairVirialSum, 10 + State.StepPairVirial);
        EXPECT_EQ(State.CollisionSum, 1.25);
    }
}

TEST_F(PressureTerms, OneStepsPressureIsKineticOverAreaPlusTheVirialsOverTwiceTheArea) {
    State.ParticleCount = 3;
    State.BoxWidth = State.BoxHeight = 10;
    State.TimeStep = 0.001;
    State.TimeStepSquared = 1e-6;
    Real kinetic = 0, potential = 0;
    StepSystem(State, 3, kinetic, potential);
    ASSERT_EQ(State.PressureSteps.Count(), 1);
    // The drift first brings 1 and 2 closer by 0.002: s = 2 * (4.501 - 4.999) = -0.996.
    EXPECT_NEAR(State.StepCollision, 0.996, 1e-12);
    const double expected =
        kinetic / 100 + (State.StepPairVirial + State.StepCollision / 0.001) / 200;
    EXPECT_DOUBLE_EQ(State.PressureSteps.Mean(), expected);
    // The exchange dominates: 996 / 200 from the impulse alone.
    EXPECT_GT(State.PressureSteps.Mean(), 4.9);
}

TEST(BlockAverage, LargestErrorOverTheLevelsWithEnoughBlocks) {
    BlockAverage few;
    for (int k = 0; k < 15; ++k) {
        few.Add(k);
    }
    EXPECT_EQ(few.Mean(), 7);
    EXPECT_TRUE(std::isnan(few.LargestError(16))); // under 16 values: no estimate

    // 64 values in correlated pairs 1, 1, 5, 5, ...: level 0 sees s^2 = 256/63 over 64,
    // level 1 (means 1, 5, 1, 5 ...) s^2 = 128/31 over 32, level 2 (means 3) nothing.
    BlockAverage pairs;
    for (int k = 0; k < 64; ++k) {
        pairs.Add((k / 2) % 2 == 0 ? 1 : 5);
    }
    EXPECT_DOUBLE_EQ(pairs.LevelError(0), std::sqrt(4.0 / 63));
    EXPECT_DOUBLE_EQ(pairs.LevelError(1), std::sqrt(4.0 / 31));
    EXPECT_EQ(pairs.LevelError(2), 0);
    EXPECT_DOUBLE_EQ(pairs.LargestError(16), std::sqrt(4.0 / 31));
    EXPECT_DOUBLE_EQ(pairs.Mean(), 3);
}

} // namespace
