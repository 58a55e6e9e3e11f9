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

// The force pass over the pairs of the system's list on one thread, with ListedForcePass's
// results (no kick): each pair's quantities first, then the exchanges in pair order, then
// each particle's acceleration gathered from its pairs in the pair loop's order, with the sums.
void GatherForcePass(const ListedPassSystem& system, Real& PotentialSum, PressureTerms& terms);
