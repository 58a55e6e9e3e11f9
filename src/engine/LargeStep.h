#pragma once

#include "engine/ParticleArray.h"

// One velocity-Verlet time step of a system that GathersFor does not take, with the
// listed force pass, its passes over the particles fused: drift, first half-kick and the
// list's check in one pass, the second half-kick inside the force pass. The same results as
// the step taken pass by pass. False (having done nothing) where a list cannot be used.
bool LargeVerletStep(ParticleArray& X, ParticleArray& Y, ParticleArray& VX, ParticleArray& VY,
                     ParticleArray& AX, ParticleArray& AY, int N, int BoxWidth, int BoxHeight,
                     Real dt, Real dt2, Real& VirialSum, Real& FluxX, Real& FluxY,
                     Real& PotentialSum, Real& KineticSum);
