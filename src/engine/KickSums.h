#pragma once

#include "engine/ParticleArray.h"

#include <vector>

// The second half-kick of velocity Verlet for all N particles and the step's kinetic and
// virial sums, in the order of SumOrder.h: one chain each up to the window's capacity, else
// by groups (on `parts` threads), each group's two sums kept side by side in `groupSums`.
void KickAndSums(const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                 ParticleArray& VY, const ParticleArray& AX, const ParticleArray& AY, int N,
                 Real dt, Real& kinetic, Real& virial, std::vector<Real>& groupSums, int parts);
