#pragma once

#include "engine/ParticleArray.h"

struct SimulationState;

// One velocity-Verlet time step of a system that GathersFor does not take, with the
// listed force pass, its passes over the particles fused: drift, first half-kick and the
// list's check in one pass, the second half-kick inside the force pass. The same results as
// VerletStep taken pass by pass, into the same sums. False (having done nothing) where a
// list cannot be used.
bool LargeVerletStep(SimulationState& s, int N, Real& PotentialSum, Real& KineticSum);
