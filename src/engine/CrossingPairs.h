#pragma once

#include "engine/ListedPassParts.h"

namespace listed {

// Marks the particles with a pair from an earlier one of the `parts` parts of whole groups
// that s.cuts makes, and lists each part's pairs into a later part by the part they reach.
void MarkFromEarlierParts(const NeighbourList& list, int N, int parts, ListedPassScratch& s);

// The force products of every part's pairs into a later part, and whether each is inside
// the hard core or at distance 0: all parts' pairs shared evenly among the threads (the
// first part has the most, the last none).
void CrossingForces(const Pass& p, ListedPassScratch& s, int parts);

} // namespace listed
