#include "engine/NeighbourList.h"

#include "engine/PairModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinCells = 3;

// Cells per side, each at least `width` wide (at most MaxCellsPerSide of them).
int CellsAlong(int length, Real width) {
    const Real cells = length / width;
    return cells >= NeighbourList::MaxCellsPerSide ? NeighbourList::MaxCellsPerSide
                                                   : static_cast<int>(cells);
}

// A cell index one step beyond either end, brought back into 0 .. cells - 1.
int Wrapped(int index, int cells) {
    return index < 0 ? index + cells : (index >= cells ? index - cells : index);
}

} // namespace

int NeighbourList::Check(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                         int BoxHeight, Real reach) const {
    const Real cell = reach + Skin;
    if (!(CellsAlong(BoxWidth, cell) >= MinCells && CellsAlong(BoxHeight, cell) >= MinCells)) {
        return 2;
    }
    const bool same = N == n_ && BoxWidth == width_ && BoxHeight == height_ && reach == reach_;
    // Each particle may have moved up to half the skin (a little less, for rounding).
    const Real limit = 0.5 * Skin * 0.999;
    const Real limit2 = limit * limit;
    bool inside = true;
    bool moved = false;
    for (int k = 1; k <= N; ++k) {
        const Real x = X[k], y = Y[k];
        inside &= (x >= 0) & (x <= BoxWidth) & (y >= 0) & (y <= BoxHeight);
        Real dx = x - builtX_[static_cast<std::size_t>(k)];
        Real dy = y - builtY_[static_cast<std::size_t>(k)];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        moved |= !(dx * dx + dy * dy < limit2);
    }
    if (!inside) {
        return 2; // a position outside the box folds differently: no shortcuts
    }
    return same && !moved ? 0 : 1;
}

void NeighbourList::SortIntoCells(const ParticleArray& X, const ParticleArray& Y, int N,
                                  int BoxWidth, int BoxHeight, int gx, int gy) {
    const int cells = gx * gy;
    std::fill(cellStart_.begin(), cellStart_.begin() + cells + 1, 0);
    for (int k = 1; k <= N; ++k) {
        const int ix = std::min(static_cast<int>(X[k] / BoxWidth * gx), gx - 1);
        const int iy = std::min(static_cast<int>(Y[k] / BoxHeight * gy), gy - 1);
        const int cell = ix * gy + iy;
        cellOf_[static_cast<std::size_t>(k)] = cell;
        ++cellStart_[static_cast<std::size_t>(cell + 1)];
    }
    for (int c = 0; c < cells; ++c) {
        cellStart_[static_cast<std::size_t>(c + 1)] += cellStart_[static_cast<std::size_t>(c)];
    }
    // Counting sort, stable: within a cell the particles stay in ascending order.
    std::array<int, MaxCellsPerSide * MaxCellsPerSide> fill{};
    std::copy(cellStart_.begin(), cellStart_.begin() + cells, fill.begin());
    for (int k = 1; k <= N; ++k) {
        const int at = fill[static_cast<std::size_t>(cellOf_[static_cast<std::size_t>(k)])]++;
        sortedIndex_[static_cast<std::size_t>(at)] = k;
        sortedX_[static_cast<std::size_t>(at)] = X[k];
        sortedY_[static_cast<std::size_t>(at)] = Y[k];
    }
}

int NeighbourList::CollectFromCell(int i, Real xi, Real yi, int cell, Real bound, int BoxWidth,
                                   int BoxHeight, int count) {
    const int end = cellStart_[static_cast<std::size_t>(cell + 1)];
    int* const out = partners_.data();
    for (int q = cellStart_[static_cast<std::size_t>(cell)]; q < end; ++q) {
        const int j = sortedIndex_[static_cast<std::size_t>(q)];
        Real dx = xi - sortedX_[static_cast<std::size_t>(q)];
        Real dy = yi - sortedY_[static_cast<std::size_t>(q)];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        out[count] = j;
        count += (j > i) & (dx * dx + dy * dy < bound);
    }
    return count;
}

void NeighbourList::Build(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                          int BoxHeight, Real reach) {
    n_ = N;
    width_ = BoxWidth;
    height_ = BoxHeight;
    reach_ = reach;
    ++builds_;
    for (int k = 1; k <= N; ++k) {
        builtX_[static_cast<std::size_t>(k)] = X[k];
        builtY_[static_cast<std::size_t>(k)] = Y[k];
    }
    const Real cellSide = reach + Skin;
    const int gx = CellsAlong(BoxWidth, cellSide);
    const int gy = CellsAlong(BoxHeight, cellSide);
    SortIntoCells(X, Y, N, BoxWidth, BoxHeight, gx, gy);
    // Generous bound: extra pairs cost a little time, missing ones would change results.
    const Real bound = cellSide * cellSide * (1 + 1e-9);
    // Room for every pair, plus one slot that a rejected candidate may be written to.
    partners_.resize(static_cast<std::size_t>(std::max(N, 1)) * std::max(N, 1) / 2 + 1);
    int count = 0;
    for (int i = 1; i <= N; ++i) {
        first_[static_cast<std::size_t>(i)] = count;
        const int cell = cellOf_[static_cast<std::size_t>(i)];
        const int ix = cell / gy, iy = cell - ix * gy;
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = Wrapped(ix + ox, gx);
            for (int oy = -1; oy <= 1; ++oy) {
                count = CollectFromCell(i, X[i], Y[i], cx * gy + Wrapped(iy + oy, gy), bound,
                                        BoxWidth, BoxHeight, count);
            }
        }
        std::sort(partners_.begin() + first_[static_cast<std::size_t>(i)],
                  partners_.begin() + count);
    }
    first_[static_cast<std::size_t>(std::max(N, 0) + 1)] = count;
    for (std::vector<Real>* v :
         {&scratch_.dx, &scratch_.dy, &scratch_.r, &scratch_.f, &scratch_.u}) {
        v->resize(static_cast<std::size_t>(count));
    }
}

bool NeighbourList::Update(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                           int BoxHeight, Real reach) {
    const int verdict = Check(X, Y, N, BoxWidth, BoxHeight, reach);
    if (verdict == 2) {
        return false;
    }
    if (verdict == 1) {
        Build(X, Y, N, BoxWidth, BoxHeight, reach);
    }
    return true;
}
