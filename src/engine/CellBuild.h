#pragma once

#include "engine/CellGrid.h"
#include "engine/ListedPairs.h"

#include <vector>

// The build of a list from cells, for larger systems (a cost linear in N): the particles
// sorted into cells of the list's width, each particle's partners looked for in the 3 x 3
// cells around its, the particles in parts on threads of their own.
class CellBuilder {
  public:
    // How many cells of at least `width` fit along a side of `length`, with room to spare for
    // the rounding of a particle's cell: a pair closer than `width` is always in the same or
    // in neighbouring cells.
    static int CellsAlong(int length, Real width);

    // Lists into `pairs` the partners closer than sqrt(bound) (single precision, folded) of
    // particles 1..N, at x[k - 1], y[k - 1] and in single precision at nearX, nearY, in
    // columns x rows cells, on up to `threads` threads, with room for about expectedPairs.
    void Build(const Real* x, const Real* y, const std::vector<float>& nearX,
               const std::vector<float>& nearY, int N, int BoxWidth, int BoxHeight, float bound,
               int columns, int rows, int threads, double expectedPairs, ListedPairs& pairs);
    // The cells of the last build.
    const CellGrid& Grid() const { return grid_; }

  private:
    CellGrid grid_;
    std::vector<UninitVector<int>> found_; // the later parts' partners (the first's go to the list)
};
