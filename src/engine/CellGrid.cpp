#include "engine/CellGrid.h"

#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <numeric>

void CellGrid::Sort(const std::vector<Real>& builtX, const std::vector<Real>& builtY,
                    const std::vector<float>& nearX, const std::vector<float>& nearY, int N,
                    int BoxWidth, int BoxHeight, int columns, int rows, int parts) {
    columns_ = columns;
    rows_ = rows;
    const std::size_t n = static_cast<std::size_t>(N);
    const std::size_t cells = static_cast<std::size_t>(columns) * rows;
    // A counting sort of the particles into cells, each cell's members in ascending order, in
    // parts: each part counts its particles per cell (in next_, a row of counts a part) ...
    cellOf_.resize(n);
    next_.resize(cells * static_cast<std::size_t>(parts));
    ForParts(0, N, parts, [&](int t, int from, int to) {
        int* counts = next_.data() + cells * static_cast<std::size_t>(t);
        std::fill(counts, counts + cells, 0);
        for (int k = from; k < to; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            const int cx = std::min(static_cast<int>(builtX[at] * columns / BoxWidth), columns - 1);
            const int cy = std::min(static_cast<int>(builtY[at] * rows / BoxHeight), rows - 1);
            cellOf_[at] = cy * columns + cx;
            ++counts[cellOf_[at]];
        }
    });
    // ... each cell starts after the earlier cells, and each part's members of a cell after
    // the earlier parts' (whose particles come first) ...
    // (a sparse system has more cells than particles: the cells are shared among the threads
    // too, each range's members counted first, then each range placed after the earlier ones)
    start_.resize(cells + 1);
    std::array<int, MaxParts + 1> rangeStart{};
    const int cellCount = static_cast<int>(cells);
    ForParts(0, cellCount, parts, [&](int r, int from, int to) {
        int members = 0;
        for (int t = 0; t < parts; ++t) {
            const int* counts = next_.data() + cells * static_cast<std::size_t>(t);
            members = std::accumulate(counts + from, counts + to, members);
        }
        rangeStart[static_cast<std::size_t>(r) + 1] = members;
    });
    std::partial_sum(rangeStart.begin(), rangeStart.begin() + parts + 1, rangeStart.begin());
    ForParts(0, cellCount, parts, [&](int r, int from, int to) {
        int total = rangeStart[static_cast<std::size_t>(r)];
        for (int c = from; c < to; ++c) {
            start_[static_cast<std::size_t>(c)] = total;
            for (int t = 0; t < parts; ++t) {
                int& count =
                    next_[cells * static_cast<std::size_t>(t) + static_cast<std::size_t>(c)];
                const int members = count;
                count = total; // where this part's next member of the cell goes
                total += members;
            }
        }
    });
    start_[cells] = rangeStart[static_cast<std::size_t>(parts)];
    // ... and each part places its particles.
    // Candidates are read Lanes at a time: room for a whole chunk after the last place.
    members_.resize(n + CellGrid::Pad);
    x_.resize(n + CellGrid::Pad);
    y_.resize(n + CellGrid::Pad);
    ForParts(0, N, parts, [&](int t, int from, int to) {
        int* next = next_.data() + cells * static_cast<std::size_t>(t);
        for (int k = from; k < to; ++k) {
            const std::size_t at =
                static_cast<std::size_t>(next[cellOf_[static_cast<std::size_t>(k)]]++);
            members_[at] = k + 1;
            x_[at] = nearX[static_cast<std::size_t>(k)];
            y_[at] = nearY[static_cast<std::size_t>(k)];
        }
    });
}
