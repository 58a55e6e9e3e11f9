#pragma once

#include "engine/ListedPass.h"
#include "engine/Threads.h"

// Systems below this many particles on one thread take the force pass that stores every
// pair's quantities and gathers each particle's sums from them: while those fit the caches
// it is the faster. The others take ListedForcePass, which keeps nothing per pair and runs
// on several threads.
inline constexpr int GatherBelow = 16384;

inline bool GathersFor(int N, int threads) {
    return N < GatherBelow && ThreadsFor(N, threads) == 1;
}

// The force pass over the pairs of `list` (made for these positions) on one thread, with
// ListedForcePass's results (no kick): each pair's quantities first, then the exchanges in
// pair order, then each particle's acceleration gathered from its pairs in the pair loop's
// order, with the sums.
void GatherForcePass(NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
                     ParticleArray& AX, ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                     int N, int BoxWidth, int BoxHeight, Real ParticleRadius, Real& PotentialSum,
                     PressureTerms& terms);
