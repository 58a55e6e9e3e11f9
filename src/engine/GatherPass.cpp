#include "engine/GatherPass.h"

#include "engine/PairBlock.h"
#include "engine/PairModel.h"
#include "engine/SumOrder.h"

#include <utility>
#include <vector>

namespace {

// For each particle k, the places of its pairs (i, k), i < k, in ascending i: places
// incoming[incomingFirst[k] .. incomingFirst[k + 1] - 1].
void IndexByPartner(const NeighbourList& list, int N, GatherScratch& g) {
    const int count = list.PairCount();
    const int* partners = list.Partners();
    const std::size_t n = static_cast<std::size_t>(N);
    g.incomingFirst.assign(n + 2, 0);
    for (int p = 0; p < count; ++p) {
        ++g.incomingFirst[static_cast<std::size_t>(partners[p]) + 1];
    }
    for (std::size_t k = 1; k <= n; ++k) {
        g.incomingFirst[k + 1] += g.incomingFirst[k];
    }
    g.incoming.resize(static_cast<std::size_t>(count));
    std::vector<int> next(g.incomingFirst.begin(), g.incomingFirst.end());
    for (int p = 0; p < count; ++p) { // ascending p is ascending i
        g.incoming[static_cast<std::size_t>(next[static_cast<std::size_t>(partners[p])]++)] = p;
    }
}

// Every pair's quantities into the scratch, block by block; the places of pairs inside the
// hard core in g.core; returns whether any pair is at distance 0.
bool AllQuantities(const ListedPassSystem& system, GatherScratch& g) {
    const NeighbourList& list = system.list;
    const Real* x = system.X.Base();
    const Real* y = system.Y.Base();
    std::vector<int>& core = g.core;
    alignas(64) Real dx[BlockPairs], dy[BlockPairs];
    alignas(64) unsigned char flag[BlockPairs];
    core.clear();
    bool zero = false;
    const int count = list.PairCount();
    for (int place = 0, row = 1; place < count; place += BlockPairs) {
        const int m = std::min(BlockPairs, count - place);
        while (list.First(row + 1) <= place) {
            ++row;
        }
        BlockSeparations(list, x, y, place, m, row, dx, dy);
        if (BlockQuantities(dx, dy, m, system.BoxWidth, system.BoxHeight, system.ParticleRadius,
                            g.fxy.data() + 2 * static_cast<std::size_t>(place),
                            g.uw.data() + 2 * static_cast<std::size_t>(place), flag)) {
            for (int q = 0; q < m; ++q) {
                zero |= (flag[q] & AtZero) != 0;
                if ((flag[q] & InsideCore) != 0) {
                    core.push_back(place + q);
                }
            }
        }
    }
    return zero;
}

// The exchanges among the pairs inside the hard core, in pair order: an approaching pair
// swaps velocities, adds its impulse term and gets no force, potential or virial.
void Exchanges(const ListedPassSystem& system, GatherScratch& g, PressureTerms& terms) {
    const NeighbourList& list = system.list;
    for (const int p : g.core) {
        const int i = list.Owner(p), j = list.Partners()[p];
        Real dx = 0, dy = 0;
        PairSeparation(system.X, system.Y, i, j, system.BoxWidth, system.BoxHeight, dx, dy);
        Real s = 0;
        if (ExchangeIfApproaching(system.VX.Base(), system.VY.Base(), i, j, dx, dy, s)) {
            terms.collision -= s;
            ++terms.exchanges;
            terms.exchangedPotential += PairPotentialAt(dx, dy);
            const std::size_t q = static_cast<std::size_t>(p);
            g.fxy[2 * q] = g.fxy[2 * q + 1] = g.uw[2 * q] = g.uw[2 * q + 1] = 0;
        }
    }
}

// Each particle's acceleration: its pairs (i, k) in ascending i subtracted, then its own
// pairs added; its own pairs' potential and virial summed by rows (the potential as one
// chain in pair order where the sums are not by groups).
template <bool Grouped>
void Gather(const NeighbourList& list, const GatherScratch& g, ParticleArray& AX, ParticleArray& AY,
            int N, Real& PotentialSum, Real& pairVirial) {
    const Real* __restrict fxy = g.fxy.data();
    const Real* __restrict suw = g.uw.data();
    const int* __restrict incoming = g.incoming.data();
    Real potential = PotentialSum, groupU = 0, groupW = 0;
    for (int k = 1; k <= N; ++k) {
        Pair2 ak = {0, 0};
        const int inEnd = g.incomingFirst[static_cast<std::size_t>(k) + 1];
        for (int q = g.incomingFirst[static_cast<std::size_t>(k)]; q < inEnd; ++q) {
            ak -= LoadPair(fxy + 2 * incoming[q]);
        }
        // The row's potential and virial side by side; where the sums are not by groups the
        // first is the potential's chain itself.
        Pair2 uw = {Grouped ? 0.0 : potential, 0.0};
        const int end = list.First(k + 1);
        for (int p = list.First(k); p < end; ++p) {
            ak += LoadPair(fxy + 2 * p);
            uw += LoadPair(suw + 2 * p);
        }
        AX[k] = ak[0];
        AY[k] = ak[1];
        if constexpr (Grouped) {
            groupU += uw[0];
        } else {
            potential = uw[0];
        }
        groupW += uw[1];
        if (k % SumGroup == 0 || k == N) {
            if constexpr (Grouped) {
                potential += groupU;
            }
            pairVirial += groupW;
            groupU = groupW = 0;
        }
    }
    PotentialSum = potential;
}

} // namespace

void GatherForcePass(const ListedPassSystem& system, Real& PotentialSum, PressureTerms& terms) {
    const NeighbourList& list = system.list;
    const int N = system.N;
    GatherScratch& g = system.scratch.gathered;
    if (g.build != list.Builds()) {
        IndexByPartner(list, N, g);
        const std::size_t count = static_cast<std::size_t>(list.PairCount());
        g.fxy.resize(2 * count);
        g.uw.resize(2 * count);
        g.build = list.Builds();
    }
    if (AllQuantities(system, g)) {
        // A pair at distance 0: the pass that stops at it as the pair loop does.
        ListedForcePass(system, PotentialSum, terms, KickRequest{}, 1);
        return;
    }
    Exchanges(system, g, terms);
    if (SumsByGroups(N)) {
        Gather<true>(list, g, system.AX, system.AY, N, PotentialSum, terms.pairVirial);
    } else {
        Gather<false>(list, g, system.AX, system.AY, N, PotentialSum, terms.pairVirial);
    }
}
