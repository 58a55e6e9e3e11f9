/*
 * Records, for a sparse list, which row each pair place belongs to, and finds on demand the places
 * where a given particle is the partner. Both rely on row i holding the places First(i) to First(i
 * + 1) - 1. The search needs no recorded owners, only the grid and the list.
 */
#include "engine/PairOwners.h"

#include "engine/Threads.h"

void PairOwners::Index(const ListedPairs& pairs, int N, int parts) {
    const int count = pairs.First(N + 1);
    // With N = 1000, 1999 pairs are indexed and 2000 are not; the wider product cannot overflow
    // int.
    indexed_ = count < 2 * static_cast<long long>(N);
    if (!indexed_) {
        Drop();
        return;
    }
    owners_.resize(static_cast<std::size_t>(count));
    // Rows have disjoint place ranges, so the parts never write the same element.
    ForParts(1, N + 1, parts, [&](int, int from, int to) {
        for (int i = from; i < to; ++i) {
            std::fill(owners_.begin() + pairs.First(i), owners_.begin() + pairs.First(i + 1), i);
        }
    });
}

void PairOwners::Drop() {
    UninitVector<int>().swap(owners_);
    indexed_ = false;
}

void IncomingPlaces(const CellGrid& grid, const ListedPairs& pairs, int k,
                    std::vector<int>& places) {
    places.clear();
    const int columns = grid.Columns(), rows = grid.Rows();
    const int cell = grid.CellsOf()[k - 1];
    const int cx = cell % columns, cy = cell / columns;
    const int* partners = pairs.partners.data();
    for (int dy = -1; dy <= 1; ++dy) {
        const int y = (cy + dy + rows) % rows;
        for (int dx = -1; dx <= 1; ++dx) {
            // Adding columns keeps the remainder non-negative: with 10 columns, cx = 0 and dx = -1
            // give column 9.
            const int c = y * columns + (cx + dx + columns) % columns;
            // Members in ascending order: those before k come first.
            for (int q = grid.Starts()[c]; q < grid.Starts()[c + 1]; ++q) {
                const int i = grid.Members()[q];
                if (i >= k) {
                    break;
                }
                const int* from = partners + pairs.First(i);
                const int* to = partners + pairs.First(i + 1);
                // Bisection needs each row's partners in ascending order.
                const int* at = std::lower_bound(from, to, k);
                if (at != to && *at == k) {
                    places.push_back(static_cast<int>(at - partners));
                }
            }
        }
    }
    // A place grows with i: ascending places are ascending i.
    std::sort(places.begin(), places.end());
}
