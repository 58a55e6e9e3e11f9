#pragma once

#include "engine/ParticleArray.h"

struct SimulationState;
struct PressureTerms;
struct ListedPassSystem;
class NeighbourList;

// Accelerations of the state's first N positions from the Lennard-Jones pairs within the
// cut-off, with hard-core exchanges: an approaching pair closer than ParticleRadius swaps its
// velocities and gets no force. Writes the state's AX, AY (and VX, VY where pairs exchange),
// adds this pass's potential energy to PotentialSum and its pressure terms to the state: the
// pair virial (PairVirial of every pair given a force) and, per exchange, -s (s the exchange
// test's value) to PairVirialSum and CollisionSum, this pass's own two values in
// StepPairVirial and StepCollision. Reads the box and Threads; keeps the pairs within reach in
// the state's neighbour list (a cache: the results are exactly those of
// ComputeAccelerationsAllPairs). The sums go in the order of SumOrder.h (the pair virial by
// rows and groups at any size).
void ComputeAccelerations(SimulationState& s, int N, Real ParticleRadius, Real& PotentialSum);

// The same pass over every pair i < j: the reference the fast pass is held to, and what
// runs where a neighbour list cannot serve.
void ComputeAccelerationsAllPairs(SimulationState& s, int N, Real ParticleRadius,
                                  Real& PotentialSum);

// The signature both passes share.
using ForcePassFunction = decltype(&ComputeAccelerations);

// The state's first N particles, box, list and passes' scratch as a listed pass takes them.
ListedPassSystem ListedPassOf(SimulationState& s, int N, Real ParticleRadius);

// A finished pass's pressure terms into the state: this step's, and added to the run's sums.
void RecordPressureTerms(SimulationState& s, const PressureTerms& terms);

// The potential energy of a configuration summed over the pairs of `list` (built here for a
// force pass of this hard core, on up to `threads` threads), in order: exactly what a sum
// over every pair i < j gives, in linear time. Not-a-number when no list can serve (the box
// is too small or a position is outside it).
Real ListedPotential(NeighbourList& list, const ParticleArray& X, const ParticleArray& Y, int N,
                     int BoxWidth, int BoxHeight, Real ParticleRadius, int threads);
