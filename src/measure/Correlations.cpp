/*
 * Compares the end of a run with its start. SaveReference takes the snapshot before the first
 * step, and AccumulateCorrelations sums against it after the last; particle k must be the same one
 * in both, with indices running from 1.
 */
#include "measure/Correlations.h"

#include "engine/SimulationState.h"

void SaveReference(const ParticleArray& X, const ParticleArray& Y, const ParticleArray& VX,
                   const ParticleArray& VY, int ParticleCount, Real& PotentialSum, Real& KineticSum,
                   Real& FluxX, Real& FluxY, Real& VirialSum, Real& SumDisplacementSq,
                   Real& SumVelocityCorrelation, ParticleArray& X0, ParticleArray& Y0,
                   ParticleArray& VX0, ParticleArray& VY0) {
    RequireCountWithinCapacity(ParticleCount, X0);
    for (int k = 1; k <= ParticleCount; ++k) {
        X0[k] = X[k];
        Y0[k] = Y[k];
        VX0[k] = VX[k];
        VY0[k] = VY[k];
    }
    PotentialSum = 0;
    KineticSum = 0;
    FluxX = 0;
    FluxY = 0;
    VirialSum = 0;
    SumDisplacementSq = 0;
    SumVelocityCorrelation = 0;
}

void AccumulateCorrelations(int ParticleCount, Real& SumDisplacementSq,
                            Real& SumVelocityCorrelation, const ParticleArray& X,
                            const ParticleArray& Y, const ParticleArray& VX,
                            const ParticleArray& VY, const ParticleArray& X0,
                            const ParticleArray& Y0, const ParticleArray& VX0,
                            const ParticleArray& VY0) {
    RequireCountWithinCapacity(ParticleCount, X0);
    for (int k = 1; k <= ParticleCount; ++k) {
        // No box side enters here: in a box of side 10, a particle that went from 9.9 over the
        // edge to 0.1 counts with -9.8.
        const Real ddx = X[k] - X0[k];
        const Real ddy = Y[k] - Y0[k];
        // The sums are added to and not divided by the particle count, so averaging is left to the
        // caller.
        SumDisplacementSq = SumDisplacementSq + ddx * ddx + ddy * ddy;
        SumVelocityCorrelation = SumVelocityCorrelation + VX[k] * VX0[k] + VY[k] * VY0[k];
    }
}
