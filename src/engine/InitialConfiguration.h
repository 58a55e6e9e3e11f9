#pragma once

#include "engine/ParticleArray.h"

class NeighbourList;
struct SimulationState;

// Puts the state's ParticleCount particles on a staggered lattice of RowCount rows filling
// its box, gives them velocity components drawn from the state's generator below vmax with
// zero total momentum, zeroes the time and the run accumulators, and sets the
// configuration's energies (InitialPotential, InitialKinetic, InitialEnergy). Accelerations
// are left as they are.
void InitialConfiguration(SimulationState& s, Real vmax);

// Potential energy of a configuration: the pair potential summed over every pair closer
// than the cut-off, with the minimum image. Where a list can serve, the sum goes over the
// pairs of `list` (built for a force pass of this hard core on up to `threads` threads, and
// kept for it).
Real ConfigurationPotential(const ParticleArray& X, const ParticleArray& Y, int ParticleCount,
                            int BoxWidth, int BoxHeight, NeighbourList& list, Real ParticleRadius,
                            int threads);
