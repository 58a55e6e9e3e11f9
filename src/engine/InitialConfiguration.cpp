/*
 * Builds a run's starting state and sums a configuration's potential energy. The lattice is filled
 * column by column while velocities are drawn; the mean velocity is then removed before the
 * kinetic energy is summed, so that energy leaves out the drift of the whole system. The potential
 * comes last, over the state's neighbour list or over every pair.
 */
#include "engine/InitialConfiguration.h"

#include "engine/ForcePass.h"

#include "engine/ArithmeticFault.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"

#include <cmath>

namespace {

int ColumnCount(int N, int RowCount) {
    int columns = CheckedIntDivide(N, RowCount);
    // Rounds up so that the columns hold all N: 10 particles in 4 rows give 2 by integer division,
    // 2.5 differs from 2, and the result is 3.
    if (static_cast<double>(N) / RowCount != columns) {
        columns += 1;
    }
    return columns;
}

} // namespace

void InitialConfiguration(SimulationState& s, Real vmax) {
    RequireCountWithinCapacity(s.ParticleCount, s.X);
    ParticleArray &X = s.X, &Y = s.Y, &VX = s.VX, &VY = s.VY;
    const int N = s.ParticleCount;
    const int BoxWidth = s.BoxWidth, BoxHeight = s.BoxHeight, RowCount = s.RowCount;
    Real &InitialPotential = s.InitialPotential, &InitialKinetic = s.InitialKinetic;
    Real& InitialEnergy = s.InitialEnergy;
    s.Time = 0;
    ZeroRunSums(s);
    s.TrajectoryFromLattice = true;
    Real svx = 0;
    Real svy = 0;
    InitialPotential = 0;
    InitialKinetic = 0;
    InitialEnergy = 0;
    for (int k = 1; k <= N; ++k) {
        X[k] = 0;
        Y[k] = 0;
        VX[k] = 0;
        VY[k] = 0;
    }

    const int columns = ColumnCount(N, RowCount);
    const Real sy = CheckedDivide(BoxHeight, RowCount);
    const Real sx = CheckedDivide(BoxWidth, columns);
    int k = 0;
    for (int j = 1; j <= columns && k < N; ++j) {
        for (int i = 1; i <= RowCount; ++i) {
            k = k + 1;
            // With 10 particles in 4 rows the third column stops after two; k is then 11, which
            // ends the outer loop too.
            if (k > N) {
                break;
            }
            Y[k] = sy * (i - 0.5);
            // Odd rows sit a quarter of the way into their column, even rows three quarters: with
            // sx = 4 the first column has x = 1 and x = 3.
            X[k] = (i % 2 == 1) ? sx * (j - 0.75) : sx * (j - 0.25);
            VX[k] = vmax * s.Random.Uniform();
            VY[k] = vmax * s.Random.Uniform();
            svx += VX[k];
            svy += VY[k];
        }
    }

    const Real mvx = CheckedDivide(svx, N);
    const Real mvy = CheckedDivide(svy, N);
    for (int m = 1; m <= N; ++m) {
        VX[m] -= mvx;
        VY[m] -= mvy;
        InitialKinetic += 0.5 * (VX[m] * VX[m] + VY[m] * VY[m]);
    }
    InitialPotential = ConfigurationPotential(X, Y, N, BoxWidth, BoxHeight, s.Neighbours,
                                              s.ParticleRadius, s.Threads);
    InitialEnergy = InitialKinetic + InitialPotential;
    if (!std::isfinite(InitialEnergy)) {
        ThrowOverflow();
    }
}

Real ConfigurationPotential(const ParticleArray& X, const ParticleArray& Y, int ParticleCount,
                            int BoxWidth, int BoxHeight, NeighbourList& list, Real ParticleRadius,
                            int threads) {
    RequireCountWithinCapacity(ParticleCount, X);
    const int N = ParticleCount;
    // The listed pairs give the same sum in linear time, where a list can serve.
    const Real listed =
        ListedPotential(list, X, Y, N, BoxWidth, BoxHeight, ParticleRadius, threads);
    // NaN is the sign that no list can serve; a listed sum that is itself NaN also ends in the
    // full loop.
    if (!std::isnan(listed)) {
        return listed;
    }
    Real potential = 0;
    for (int i = 1; i <= N - 1; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            AddPairPotential(X, Y, i, j, BoxWidth, BoxHeight, potential);
        }
    }
    return potential;
}
