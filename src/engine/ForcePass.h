#pragma once

#include "engine/ParticleArray.h"

// Accelerations of the current positions from the Lennard-Jones pairs within the cut-off,
// with hard-core exchanges: an approaching pair closer than ParticleRadius swaps its
// velocities and gets no force. Adds this pass's potential energy to PotentialSum.
void ComputeAccelerations(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                          ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          Real& PotentialSum);
