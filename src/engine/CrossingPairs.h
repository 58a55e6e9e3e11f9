#pragma once

#include "engine/ListedPassParts.h"

namespace listed {

// Marks the particles with a pair from an earlier one of the `parts` parts of whole groups
// that s.cuts makes, and lists each part's pairs into a later part by the part they reach.
void MarkFromEarlierParts(const NeighbourList& list, int N, int parts, ListedPassScratch& s);

// The force products of the pair (i, j) as the pair loop makes them; whether it is inside the
// hard core or at distance 0.
bool CrossingProducts(const Pass& p, int i, int j, Real& fx, Real& fy);

} // namespace listed
