#include "engine/CellGrid.h"

#include "engine/PeriodicWrap.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>

void CellGrid::Sort(const Real* builtX, const Real* builtY, const std::vector<float>& nearX,
                    const std::vector<float>& nearY, int N, int BoxWidth, int BoxHeight,
                    int columns, int rows, int parts) {
    columns_ = columns;
    rows_ = rows;
    const std::size_t n = static_cast<std::size_t>(N);
    const std::size_t cells = static_cast<std::size_t>(columns) * rows;
    // Each particle's cell, in parts of the particles ...
    cellOf_.resize(n);
    ForParts(0, N, parts, [&](int, int from, int to) {
        for (int k = from; k < to; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            const int cx = CellAlong(builtX[at], BoxWidth, columns);
            const int cy = CellAlong(builtY[at], BoxHeight, rows);
            cellOf_[at] = cy * columns + cx;
        }
    });
    // ... then a counting sort in parts of the cells: each part counts the members of its
    // cells, looking at every particle's cell (so the counts take one number a cell whatever
    // the number of parts: a sparse box has more cells than particles) ...
    const int cellCount = static_cast<int>(cells);
    start_.resize(cells + 1);
    next_.resize(cells);
    std::array<int, MaxParts + 1> rangeStart{};
    ForParts(0, cellCount, parts, [&](int r, int from, int to) {
        std::fill(next_.begin() + from, next_.begin() + to, 0);
        for (const int c : cellOf_) {
            if (c >= from && c < to) {
                ++next_[static_cast<std::size_t>(c)];
            }
        }
        int members = 0;
        for (int c = from; c < to; ++c) {
            members += next_[static_cast<std::size_t>(c)];
        }
        rangeStart[static_cast<std::size_t>(r) + 1] = members;
    });
    for (int r = 0; r < parts; ++r) {
        rangeStart[static_cast<std::size_t>(r) + 1] += rangeStart[static_cast<std::size_t>(r)];
    }
    start_[cells] = rangeStart[static_cast<std::size_t>(parts)];
    // ... and places them after the earlier cells' members, the particles in ascending order.
    // Candidates are read Lanes at a time: room for a whole chunk after the last place.
    members_.resize(n + CellGrid::Pad);
    x_.resize(n + CellGrid::Pad);
    y_.resize(n + CellGrid::Pad);
    ForParts(0, cellCount, parts, [&](int r, int from, int to) {
        int total = rangeStart[static_cast<std::size_t>(r)];
        for (int c = from; c < to; ++c) {
            const int members = next_[static_cast<std::size_t>(c)];
            start_[static_cast<std::size_t>(c)] = total;
            next_[static_cast<std::size_t>(c)] = total; // where the cell's next member goes
            total += members;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const int c = cellOf_[k];
            if (c >= from && c < to) {
                const std::size_t at =
                    static_cast<std::size_t>(next_[static_cast<std::size_t>(c)]++);
                members_[at] = static_cast<int>(k) + 1;
                x_[at] = nearX[k];
                y_[at] = nearY[k];
            }
        }
    });
}
