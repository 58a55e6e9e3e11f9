/*
 * Finds the pairs that join two parts, so that work split by particle can account for forces
 * reaching into a later part. Each thread scans its own rows and fills its own lists; the shared
 * marks are set afterwards on one thread.
 */
#include "engine/CrossingPairs.h"

#include "engine/SumOrder.h"
#include "engine/Threads.h"

#include <algorithm>

namespace listed {

void MarkFromEarlierParts(const NeighbourList& list, int N, int parts, ListedPassScratch& s) {
    s.marks.assign(static_cast<std::size_t>(N) + 1, 0);
    s.crossing.resize(static_cast<std::size_t>(parts));
    s.reaching.resize(static_cast<std::size_t>(parts) * static_cast<std::size_t>(parts));
    // The first particle of each part.
    std::vector<int> first(static_cast<std::size_t>(parts) + 1);
    for (std::size_t t = 0; t <= static_cast<std::size_t>(parts); ++t) {
        first[t] = std::min(N + 1, GroupFirst(s.cuts.cuts[t]));
    }
    const int* partners = list.Partners();
    ForCuts(s.cuts.cuts.data(), parts, [&](int u, int, int) {
        // Found into vectors of this thread's own (the parts' vectors share cache lines).
        std::vector<ListedPassScratch::Crossing> found;
        found.swap(s.crossing[static_cast<std::size_t>(u)]);
        found.clear();
        // Part u owns a row of `parts` lists; their entries are indices into its crossing list,
        // not places.
        std::vector<int>* reaching = s.reaching.data() + static_cast<std::size_t>(u) * parts;
        for (int t = 0; t < parts; ++t) {
            reaching[t].clear();
        }
        const int from = first[static_cast<std::size_t>(u)];
        const int to = first[static_cast<std::size_t>(u) + 1];
        for (int i = from; i < to; ++i) {
            for (int p = list.First(i); p < list.First(i + 1); ++p) {
                if (partners[p] >= to) {
                    // The first start above the partner is one past its part: with starts 1, 65,
                    // 129, 201, partner 130 finds index 3, so part 2.
                    const auto part = std::upper_bound(first.begin(), first.end(), partners[p]);
                    reaching[part - first.begin() - 1].push_back(static_cast<int>(found.size()));
                    found.push_back({i, p});
                }
            }
        }
        found.swap(s.crossing[static_cast<std::size_t>(u)]);
    });
    // Several parts can reach the same particle, so marking inside the threads would have them
    // write the same byte.
    for (const auto& part : s.crossing) {
        for (const auto& c : part) {
            s.marks[static_cast<std::size_t>(partners[c.place])] = FromEarlierPart;
        }
    }
}

bool CrossingProducts(const Pass& p, int i, int j, Real& fx, Real& fy) {
    Real u = 0, w = 0;
    const Real r = PairProducts(p.x, p.y, i, j, p.width, p.height, fx, fy, u, w);
    // The distance 0 test matters when the radius is 0, where r < p.radius cannot hold.
    return (r < p.radius) | (r == 0);
}

} // namespace listed
