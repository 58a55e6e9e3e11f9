#pragma once

#include "engine/ParticleArray.h"

// Start of a run: copies the positions and velocities into the reference arrays and zeroes
// the seven run accumulators.
void SaveReference(const ParticleArray& X, const ParticleArray& Y, const ParticleArray& VX,
                   const ParticleArray& VY, int ParticleCount, Real& PotentialSum, Real& KineticSum,
                   Real& FluxX, Real& FluxY, Real& VirialSum, Real& SumDisplacementSq,
                   Real& SumVelocityCorrelation, ParticleArray& X0, ParticleArray& Y0,
                   ParticleArray& VX0, ParticleArray& VY0);

// End of a run: adds each particle's squared displacement (between wrapped positions) and
// the scalar product of its final and reference velocity.
void AccumulateCorrelations(int ParticleCount, Real& SumDisplacementSq,
                            Real& SumVelocityCorrelation, const ParticleArray& X,
                            const ParticleArray& Y, const ParticleArray& VX,
                            const ParticleArray& VY, const ParticleArray& X0,
                            const ParticleArray& Y0, const ParticleArray& VX0,
                            const ParticleArray& VY0);
