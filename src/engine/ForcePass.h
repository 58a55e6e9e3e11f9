#pragma once

#include "engine/ParticleArray.h"

// Accelerations of the current positions from the Lennard-Jones pairs within the cut-off,
// with hard-core exchanges: an approaching pair closer than ParticleRadius swaps its
// velocities and gets no force. Adds this pass's potential energy to PotentialSum, and its
// pressure terms to the simulation state: the pair virial (PairVirial of every pair given
// a force) and, per exchange, -s (s the exchange test's value) to PairVirialSum and
// CollisionSum, this pass's own two values in StepPairVirial and StepCollision.
// The sums go in the order of SumOrder.h (the pair virial by rows and groups at any size).
// Visits only the pairs within reach (kept in the simulation state's neighbour list),
// which gives exactly the results of ComputeAccelerationsAllPairs.
void ComputeAccelerations(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                          ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          Real& PotentialSum);

// The same pass over every pair i < j: the reference the fast pass is held to, and what
// runs where a neighbour list cannot serve.
void ComputeAccelerationsAllPairs(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                                  ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                                  int ParticleCount, int BoxWidth, int BoxHeight,
                                  Real ParticleRadius, Real& PotentialSum);

// The potential energy of a configuration summed over the pairs of the simulation state's
// neighbour list, in order: exactly what a sum over every pair i < j gives, in linear time.
// Not-a-number when no list can serve (the box is too small or a position is outside it).
Real ListedPotential(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                     int BoxHeight);

// The signature both passes share.
using ForcePassFunction = decltype(&ComputeAccelerations);
