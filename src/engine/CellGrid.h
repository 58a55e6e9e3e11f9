#pragma once

#include "engine/Real.h"

#include <vector>

// The particles sorted into a grid of cells that covers the box, as a neighbour list's build
// uses it (beside the list, as a cell list beside a neighbour list): each cell's members in
// ascending order with their single-precision positions, and each particle's cell.
class CellGrid {
  public:
    // Members are read this many at a time: the members' arrays hold this many more.
    static constexpr int Pad = 16;

    // Sorts particles 1..N (particle k at x[k - 1], y[k - 1], and in single precision at
    // nearX, nearY) into columns x rows cells, on `parts` threads; a counting sort, each
    // cell's members in ascending order whatever the thread count.
    void Sort(const Real* x, const Real* y, const std::vector<float>& nearX,
              const std::vector<float>& nearY, int N, int BoxWidth, int BoxHeight, int columns,
              int rows, int parts);

    // Cell c's members are Members()[Starts()[c] .. Starts()[c + 1] - 1], at MemberX() and
    // MemberY() in the same places; particle k's cell is CellsOf()[k - 1].
    const int* Starts() const { return start_.data(); }
    const int* Members() const { return members_.data(); }
    const float* MemberX() const { return x_.data(); }
    const float* MemberY() const { return y_.data(); }
    const int* CellsOf() const { return cellOf_.data(); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

  private:
    std::vector<int> start_, members_, cellOf_;
    std::vector<float> x_, y_;
    std::vector<int> next_; // per cell: its members' count, then where the next goes
    int columns_ = 0, rows_ = 0;
};
