#pragma once

#include "engine/NeighbourList.h"
#include "engine/Real.h"

// Pairs of a list are taken this many at a time: their quantities are made in vector
// registers and used while they are in the fastest caches.
inline constexpr int BlockPairs = 1024;

// Flags of a pair: inside the hard core, at distance 0.
inline constexpr unsigned char InsideCore = 1;
inline constexpr unsigned char AtZero = 2;

// The separations (position of i minus position of j, not yet folded) of the m pairs from
// `place` on of the list, the first of them in row `row`; positions indexed from 1.
void BlockSeparations(const NeighbourList& list, const Real* x, const Real* y, int place, int m,
                      int row, Real* dx, Real* dy);

// Force products (x and y side by side), potential and virial (side by side too) of m pairs
// from their separations, with the operations of the pair loop (0 beyond the cut-off); when
// any pair is inside the hard core or at distance 0, flags every pair and returns true.
bool BlockQuantities(const Real* dx, const Real* dy, int m, int BoxWidth, int BoxHeight,
                     Real ParticleRadius, Real* fxy, Real* uw, unsigned char* flag);

// An x and a y component side by side: one instruction works on both, each exactly as it
// would alone.
using Pair2 = Real __attribute__((vector_size(2 * sizeof(Real))));

inline Pair2 LoadPair(const Real* at) {
    Pair2 v;
    __builtin_memcpy(&v, at, sizeof v);
    return v;
}

inline void StorePair(Real* at, Pair2 v) {
    __builtin_memcpy(at, &v, sizeof v);
}
