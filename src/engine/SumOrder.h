#pragma once

#include "engine/ParticleArray.h"

// The order of a step's sums. Up to the window's capacity every sum is one chain, in pair or
// particle order. A larger system sums by groups of SumGroup particles (particle k in group
// (k - 1) / SumGroup): each particle's own pairs (k, j) in ascending j, then the particles of a
// group in order, then the groups in order into the run's sum. The order depends neither on
// the neighbour list nor on the thread count, and its chains are short, so the groups can be
// summed on threads of their own; it rounds no worse than one long chain.
inline constexpr int SumGroup = 1024;

// Whether a system of N particles sums by groups.
inline bool SumsByGroups(int N) {
    return N > MaxParticles;
}

// The number of groups of N particles.
inline int SumGroups(int N) {
    return (N + SumGroup - 1) / SumGroup;
}

// The particles of group g: from GroupFirst(g) to GroupFirst(g + 1) - 1 (at most N).
inline int GroupFirst(int g) {
    return 1 + g * SumGroup;
}
