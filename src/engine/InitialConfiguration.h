#pragma once

#include "engine/ParticleArray.h"

// Puts N particles on a staggered lattice of RowCount rows filling the box, gives them
// random velocity components below vmax with zero total momentum, zeroes the time and the
// run accumulators of the simulation state, and computes the configuration's energies.
// Accelerations are left as they are.
void InitialConfiguration(ParticleArray& X, ParticleArray& Y, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, int RowCount, Real vmax,
                          Real& InitialPotential, Real& InitialKinetic, Real& InitialEnergy);

// Potential energy of a configuration: the pair potential summed over every pair closer
// than the cut-off, with the minimum image.
Real ConfigurationPotential(const ParticleArray& X, const ParticleArray& Y, int ParticleCount,
                            int BoxWidth, int BoxHeight);
