#pragma once

#include "engine/ListedPass.h"

// Systems below this many particles take the force pass that stores every pair's quantities
// and gathers each particle's sums from them: while those fit the caches it is the faster.
// Larger ones take ListedForcePass, which keeps nothing per pair.
inline constexpr int GatherBelow = 8192;

// The force pass over the pairs of `list` (made for these positions) on one thread, with
// ListedForcePass's results (no kick): each pair's quantities first, then the exchanges in
// pair order, then each particle's acceleration gathered from its pairs in the pair loop's
// order, with the sums.
void GatherForcePass(NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
                     ParticleArray& AX, ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                     int N, int BoxWidth, int BoxHeight, Real ParticleRadius, Real& PotentialSum,
                     PressureTerms& terms);
