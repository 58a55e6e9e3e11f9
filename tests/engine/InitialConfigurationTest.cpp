/*
 * Checks the starting state built for a run: lattice positions, random velocities with their mean
 * removed, starting energies and cleared run sums. The fixture first derives rows and box sides
 * from the count and density, then builds the configuration from them, so faults can come from
 * degenerate geometry as well as from the velocity bound. Failure cases also check what has been
 * written by then.
 */
#include "engine/InitialConfiguration.h"
#include "engine/ArithmeticFault.h"
#include "engine/BoxGeometry.h"

#include "StateFixture.h"

#include <cmath>

namespace {

class Lattice : public FreshState {
  protected:
    // Geometry for the default 592 x 316 view, then the configuration, as the command does.
    void Configure(int n, Real density, Real vmax) {
        SimulationState& s = State;
        s.ParticleCount = n;
        // Must come before InitialConfiguration, which places particles by the rows and sides
        // stored here.
        ComputeBoxGeometry(n, density, 592, 316, s.RowCount, s.BoxWidth, s.BoxHeight);
        InitialConfiguration(s, vmax);
    }
    void ExpectAt(int k, Real x, Real y) {
        EXPECT_NEAR(State.X[k], x, 1e-12) << "particle " << k;
        EXPECT_NEAR(State.Y[k], y, 1e-12) << "particle " << k;
    }
};

TEST_F(Lattice, DefaultsGiveAStaggeredLatticeWithNoPotential) {
    Configure(50, 0.05, 5);
    // 50 particles in 5 rows make 10 columns, so the spacings are 43 / 10 and 23 / 5. Numbering
    // runs up a column first; odd rows sit at a quarter of the column's width and even rows at
    // three quarters.
    const Real sx = 4.3, sy = 4.6;
    ExpectAt(1, sx / 4, sy / 2);
    ExpectAt(2, 3 * sx / 4, 3 * sy / 2);
    ExpectAt(5, sx / 4, 9 * sy / 2);
    ExpectAt(6, 5 * sx / 4, sy / 2);
    ExpectAt(50, 37 * sx / 4, 9 * sy / 2);
    // The closest particles are 4.3 apart, beyond the cut-off of 2.
    EXPECT_EQ(State.InitialPotential, 0);
    EXPECT_GT(State.InitialKinetic, 0);
    EXPECT_EQ(State.InitialEnergy, State.InitialKinetic);
}

TEST_F(Lattice, PartlyFilledLastColumn) {
    Configure(52, 0.05, 5);
    EXPECT_EQ(State.BoxWidth, 44);
    // The 2 particles left over open an eleventh column, so the spacing is 44 / 11 = 4 and
    // particle 51 sits at 10 * 4 + 1 = 41.
    ExpectAt(51, 41, 2.3);
    ExpectAt(52, 43, 6.9);
}

TEST_F(Lattice, TwoParticlesHalfABoxApartAndOppositeVelocities) {
    Configure(2, 0.05, 5);
    ExpectAt(1, 1, 2);
    ExpectAt(2, 5, 2);
    EXPECT_EQ(State.InitialPotential, 0);
    EXPECT_NEAR(State.VX[2], -State.VX[1], 1e-12); // up to rounding
    EXPECT_NEAR(State.VY[2], -State.VY[1], 1e-12);
}

TEST_F(Lattice, DenseFullCapacity) {
    Configure(250, 0.8, 1);
    EXPECT_EQ(State.RowCount, 11);
    // 22 full columns of 11 hold 242 particles, so 243 starts column 23 and 250 is its eighth.
    ExpectAt(243, 24.0 / 23 * (23 - 0.75), 12.0 / 11 * 0.5);
    ExpectAt(250, 24.0 / 23 * (23 - 0.25), 12.0 / 11 * 7.5);
    EXPECT_NEAR(State.InitialPotential, -637, 1.0);
}

TEST_F(Lattice, MomentumIsZeroAndRunSumsAndAccelerationsAreReset) {
    // A marker in the accelerations: the configuration must leave it as it is, while the sums set
    // to 7 below must become 0.
    State.AX[3] = 1.25;
    State.Time = State.KineticSum = State.PotentialSum = State.VirialSum = 7;
    State.FluxX = State.FluxY = State.SumDisplacementSq = State.SumVelocityCorrelation = 7;
    Configure(50, 0.05, 5);
    Real px = 0, py = 0;
    for (int k = 1; k <= 50; ++k) {
        px += State.VX[k];
        py += State.VY[k];
    }
    EXPECT_NEAR(px, 0, 1e-12);
    EXPECT_NEAR(py, 0, 1e-12);
    for (Real v : {State.Time, State.KineticSum, State.PotentialSum, State.VirialSum, State.FluxX,
                   State.FluxY, State.SumDisplacementSq, State.SumVelocityCorrelation}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(State.AX[3], 1.25);
}

TEST_F(Lattice, DrawsTwoNumbersPerParticleVxFirst) {
    State.Random.Seed(42);
    const Real vx1 = State.Random.Uniform(), vy1 = State.Random.Uniform();
    const Real vx2 = State.Random.Uniform(), vy2 = State.Random.Uniform();
    // Seeding again replays the four numbers drawn above, so the expected velocities are those
    // draws less their mean.
    State.Random.Seed(42);
    Configure(2, 0.05, 1);
    EXPECT_DOUBLE_EQ(State.VX[1], vx1 - (vx1 + vx2) / 2);
    EXPECT_DOUBLE_EQ(State.VY[1], vy1 - (vy1 + vy2) / 2);
    EXPECT_DOUBLE_EQ(State.VX[2], vx2 - (vx1 + vx2) / 2);
}

TEST_F(Lattice, SameInputsSamePositionsNewVelocities) {
    Configure(50, 0.05, 5);
    const SimulationState first = State;
    // The generator is not seeded again, so its sequence goes on and the velocities differ; the
    // positions use no random numbers.
    Configure(50, 0.05, 5);
    EXPECT_EQ(State.X, first.X);
    EXPECT_EQ(State.InitialPotential, first.InitialPotential);
    EXPECT_NE(State.VX, first.VX);
}

TEST_F(Lattice, ZeroVelocityBoundGivesNoKineticEnergy) {
    Configure(250, 0.8, 0);
    EXPECT_EQ(State.InitialKinetic, 0);
    EXPECT_EQ(State.InitialEnergy, State.InitialPotential);
}

TEST_F(Lattice, TooFewParticlesForARowFailAfterZeroing) {
    State.Time = 3;
    // One particle gives 0 rows, which the geometry accepts; the fault comes later, when the
    // lattice is built, after Time has been cleared.
    EXPECT_THROW(Configure(1, 0.05, 5), ArithmeticFault);
    EXPECT_EQ(State.RowCount, 0);
    EXPECT_EQ(State.BoxWidth, 6);
    EXPECT_EQ(State.BoxHeight, 3);
    EXPECT_EQ(State.Time, 0);
}

TEST_F(Lattice, ZeroBoxSidesMakeParticlesCoincide) {
    // Both sides are cut to 0, which puts all the particles at one point.
    EXPECT_THROW(Configure(50, 1e6, 5), ArithmeticFault);
}

TEST_F(Lattice, HugeVelocityBoundIsAnOverflow) {
    // The velocities themselves fit in a double, but their squares, near 1e600, do not.
    EXPECT_THROW(Configure(50, 0.05, 1e300), ArithmeticFault);
}

TEST_F(Lattice, CountsAboveCapacityAreRefusedBeforeAnyWrite) {
    State.X[250] = 3;
    SimulationState& s = State;
    // Set by hand with usable sides and rows, so the count is the only thing to refuse; the marker
    // in X[250] shows that it is refused first.
    s.ParticleCount = 251, s.BoxWidth = 24, s.BoxHeight = 12, s.RowCount = 11;
    EXPECT_THROW(InitialConfiguration(s, 1), std::out_of_range);
    EXPECT_EQ(State.X[250], 3);
}

} // namespace
