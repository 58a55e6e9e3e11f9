#pragma once

#include "engine/CellGrid.h"
#include "engine/ListedPairs.h"

#include <algorithm>
#include <vector>

// Which particle is the i of each pair (i, j) of a list, for the passes that walk the pairs
// without the rows: by place for a sparse list (fewer than two pairs per particle).
class PairOwners {
  public:
    // Indexes the pairs' owners of a sparse list (in `parts` parts, on threads of their
    // own); for any other list, frees the index.
    void Index(const ListedPairs& pairs, int N, int parts);
    // Frees the index.
    void Drop();
    // The i of each pair by place, or null where the list is not sparse.
    const int* Owners() const { return indexed_ ? owners_.data() : nullptr; }

  private:
    UninitVector<int> owners_;
    bool indexed_ = false;
};

// The particle i of the pair (i, j) at place p of the rows of N particles (found by
// bisection: for the rare pair that needs it).
inline int OwnerOf(const ListedPairs& pairs, int N, int p) {
    return static_cast<int>(
               std::upper_bound(pairs.first.begin() + 1, pairs.first.begin() + N + 1, p) -
               pairs.first.begin()) -
           1;
}

// The places of the pairs (i, k), i < k, of particle k in ascending i, found in the cells of
// `grid` around k's (the grid the pairs were built from, for the few particles a pass takes
// up again).
void IncomingPlaces(const CellGrid& grid, const ListedPairs& pairs, int k,
                    std::vector<int>& places);
