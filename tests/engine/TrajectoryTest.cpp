#include "engine/BoxGeometry.h"
#include "engine/InitialConfiguration.h"
#include "engine/VerletStep.h"

#include "StateFixture.h"

#include <cmath>

namespace {

// Whole trajectories from the lattice: properties that any correct step keeps.
class Trajectory : public FreshState {
  public:
    const SimulationState& System() const { return State; }
    void Configure(int n, Real density, Real radius, Real vmax, Real dt) {
        SimulationState& s = State;
        s.Random.Seed(7);
        s.ParticleCount = n;
        s.ParticleRadius = radius;
        s.TimeStep = dt;
        s.TimeStepSquared = dt * dt;
        ComputeBoxGeometry(n, density, 592, 316, s.RowCount, s.BoxWidth, s.BoxHeight);
        InitialConfiguration(s, vmax);
    }
    // Energy of the current state, from the step's own sums.
    Real StepEnergy() {
        SimulationState& s = State;
        s.KineticSum = s.PotentialSum = 0;
        VerletStep(s, s.ParticleCount, s.PotentialSum, s.KineticSum);
        return s.KineticSum + s.PotentialSum;
    }
    Real Momentum(const ParticleArray& v) {
        Real sum = 0;
        for (int k = 1; k <= State.ParticleCount; ++k) {
            sum += v[k];
        }
        return sum;
    }
};

// Worst deviation of the step's total energy from the configuration's over 5000 steps.
Real WorstEnergyDeviation(Trajectory& t, int steps) {
    Real worst = 0;
    for (int step = 0; step < steps; ++step) {
        worst = std::max(worst, std::fabs(t.StepEnergy() - t.System().InitialEnergy));
    }
    return worst / std::fabs(t.System().InitialEnergy);
}

TEST_F(Trajectory, EnergyStaysNearItsStart) {
    // Hard-core exchanges skip one step's force of a pair deep in the repulsive wall, so the
    // defaults (radius 0.9) wander more than a small core does; both stay well inside the
    // run's own equilibrium bound. Measured over seeds 1 to 8: 1.2 % to 8.7 % with radius
    // 0.9, 1.0 % to 1.7 % with radius 0.5 (where the cut-off's jumps dominate).
    Configure(50, 0.05, 0.9, 5, 0.002);
    EXPECT_LT(WorstEnergyDeviation(*this, 5000), 0.10);
    Configure(50, 0.05, 0.5, 5, 0.002);
    EXPECT_LT(WorstEnergyDeviation(*this, 5000), 0.025);
}

TEST_F(Trajectory, DenseSystemWithCollisionsKeepsZeroMomentum) {
    Configure(250, 0.8, 0.95, 1, 0.002);
    for (int step = 0; step < 2000; ++step) {
        StepEnergy();
    }
    EXPECT_NEAR(Momentum(State.VX), 0, 1e-9);
    EXPECT_NEAR(Momentum(State.VY), 0, 1e-9);
}

} // namespace
