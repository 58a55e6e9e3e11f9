#pragma once

#include "engine/ParticleArray.h"

// The second half-kick of velocity Verlet for all N particles and the step's kinetic and
// virial sums, in the order of SumOrder.h: one chain each up to the window's capacity, else
// by groups (on `parts` threads).
void KickAndSums(const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                 ParticleArray& VY, const ParticleArray& AX, const ParticleArray& AY, int N,
                 Real dt, Real& kinetic, Real& virial, int parts);
