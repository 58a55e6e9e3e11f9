#include "engine/ForcePass.h"

#include "engine/NeighbourList.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#if defined(_OPENMP)
#include <omp.h>
#endif

namespace {

void ZeroAccelerations(ParticleArray& AX, ParticleArray& AY, int N) {
    for (int k = 1; k <= N; ++k) {
        AX[k] = 0;
        AY[k] = 0;
    }
}

// Separation, distance, force products f * dx, f * dy and potential of every listed pair.
// These depend on positions alone, which the pass does not change, so they can be computed
// ahead, in vector registers, with the very operations the pair loop performs.
// The products and u are those of PairForce for pairs inside the cut-off and 0 beyond it,
// where the pass adds nothing; adding a zero leaves every sum as it is (none of them is
// ever -0).
struct PairCounts {
    int atZero;     // pairs at distance 0
    int insideCore; // pairs closer than the hard-core radius
};

// Pairs are taken this many at a time: their separations and distances stay in the
// fastest cache between the loops that make and use them.
constexpr int BlockPairs = 1024;

// The pair virial is summed in groups of this many particles, each group's pairs in eight
// lanes (lane = place in the group's list mod 8, each lane in list order), the lanes then
// added pairwise: a fixed order that costs no more than a few vector additions per block,
// and that no division of the particles among threads changes (parts hold whole groups).
constexpr int VirialGroup = 1024;
constexpr int VirialLanes = 8;

// The number of virial groups of N particles.
int VirialGroups(int N) {
    return (N + VirialGroup - 1) / VirialGroup;
}

// Eight lanes, as two vectors of four side by side: one vector addition adds to each lane
// as it would alone.
using Quad = Real __attribute__((vector_size(4 * sizeof(Real))));
struct Lanes {
    Quad low = {0, 0, 0, 0};
    Quad high = {0, 0, 0, 0};
};

// Adds the block's pair virials (m of them, BlockPairs room) to the lanes: zeros pad the
// last eight, which adds nothing.
inline void AddToLanes(Lanes& lanes, Real* bw, int m) {
    for (int q = m; q % VirialLanes != 0; ++q) {
        bw[q] = 0;
    }
    Quad low = lanes.low, high = lanes.high;
    for (int q = 0; q < m; q += VirialLanes) {
        Quad a, b;
        __builtin_memcpy(&a, bw + q, sizeof a);
        __builtin_memcpy(&b, bw + q + 4, sizeof b);
        low += a;
        high += b;
    }
    lanes.low = low;
    lanes.high = high;
}

inline Real LaneTotal(const Lanes& l) {
    return ((l.low[0] + l.low[1]) + (l.low[2] + l.low[3])) +
           ((l.high[0] + l.high[1]) + (l.high[2] + l.high[3]));
}

// The pairs of particles from .. to - 1, one virial group (or its part up to N): their
// quantities into the scratch, the pairs inside the hard core into `inCore`, and the group's
// virial of every pair within the cut-off (an exchange takes its pair's out again).
__attribute__((target_clones("avx512f", "avx2", "default"))) PairCounts
GroupQuantities(const NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
                int BoxWidth, int BoxHeight, Real ParticleRadius, NeighbourList::PairScratch& s,
                int from, int to, std::vector<int>& inCore, Real& groupVirial) {
    const int begin = list.First(from);
    const int count = list.First(to);
    const int* __restrict partners = list.Partners();
    // Element k of a particle array is data()[k - 1].
    const Real* __restrict x = X.data() - 1;
    const Real* __restrict y = Y.data() - 1;
    Real* __restrict const sfxy = s.fxy.data();
    Real* __restrict const su = s.u.data();
    alignas(64) Real bdx[BlockPairs], bdy[BlockPairs], bw[BlockPairs];
    Lanes lanes;
    int zeros = 0;
    int core = 0;
    for (int block = begin, i = from; block < count; block += BlockPairs) {
        const int m = std::min(BlockPairs, count - block);
        // The separations first, particle by particle (plain loads, i's position held).
        for (int p = block; p < block + m; ++i) {
            const int end = std::min(list.First(i + 1), block + m);
            const Real xi = x[i], yi = y[i];
            for (; p < end; ++p) {
                bdx[p - block] = xi - x[partners[p]];
                bdy[p - block] = yi - y[partners[p]];
            }
        }
        // A particle whose pairs go on in the next block is taken up again there.
        if (i > from && list.First(i) > block + m) {
            --i;
        }
        Real* __restrict const bfxy = sfxy + 2 * block;
        Real* __restrict const bu = su + block;
        int blockCore = 0;
        // The arrays are distinct: no pair's values depend on another's (a hint for GCC,
        // which otherwise gives up on proving it).
#if !defined(__clang__)
#pragma GCC ivdep
#endif
        for (int q = 0; q < m; ++q) {
            Real dx = bdx[q], dy = bdy[q];
            MinimumImage(dx, dy, BoxWidth, BoxHeight);
            const Real r = std::sqrt(dx * dx + dy * dy);
            Real f = 0, u = 0;
            PairForceUnchecked(r, f, u);
            const bool inside = r < CutOffDistance;
            // The products the pair loop adds, x and y side by side: the same operations,
            // done here in vectors.
            const Real fdx = f * dx, fdy = f * dy;
            bfxy[2 * q] = inside ? fdx : 0.0;
            bfxy[2 * q + 1] = inside ? fdy : 0.0;
            bu[q] = inside ? u : 0.0;
            bw[q] = inside ? PairVirial(f, dx, dy) : 0.0;
            zeros += r == 0 ? 1 : 0;
            blockCore += r < ParticleRadius ? 1 : 0;
        }
        AddToLanes(lanes, bw, m);
        if (blockCore > 0) {
            // The pairs inside the hard core, in their order, for the exchanges: their
            // distances again, by the same operations (the loop above keeps no distances,
            // which most blocks never need).
            for (int q = 0; q < m; ++q) {
                Real dx = bdx[q], dy = bdy[q];
                MinimumImage(dx, dy, BoxWidth, BoxHeight);
                if (std::sqrt(dx * dx + dy * dy) < ParticleRadius) {
                    inCore.push_back(block + q);
                }
            }
            core += blockCore;
        }
    }
    groupVirial = LaneTotal(lanes);
    return {zeros, core};
}

// GroupQuantities for the groups g0 .. g1 - 1 of N particles, one after the other.
PairCounts PairQuantities(const NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
                          int N, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          NeighbourList::PairScratch& s, int g0, int g1, std::vector<int>& inCore,
                          Real* groupVirials) {
    inCore.clear();
    PairCounts total{0, 0};
    for (int g = g0; g < g1; ++g) {
        const int from = 1 + g * VirialGroup;
        const int to = std::min(N + 1, from + VirialGroup);
        const PairCounts c = GroupQuantities(list, X, Y, BoxWidth, BoxHeight, ParticleRadius, s,
                                             from, to, inCore, groupVirials[g]);
        total.atZero += c.atZero;
        total.insideCore += c.insideCore;
    }
    return total;
}

// An x and a y component side by side: one instruction works on both, each exactly as it
// would alone.
using Pair2 = Real __attribute__((vector_size(2 * sizeof(Real))));

// Reads the x and y components stored side by side at `at`.
inline Pair2 LoadPair(const Real* at) {
    Pair2 v;
    __builtin_memcpy(&v, at, sizeof v);
    return v;
}

// What a force pass sums besides the potential: the pair virial and the exchanges'
// impulse term.
struct PressureTerms {
    Real pairVirial = 0;
    Real collision = 0;
    long long exchanges = 0;
};

// The exchange of one pair closer than the hard core, as the pair loop decides it: an
// approaching pair swaps velocities, adds its impulse term -s and gets no force, no
// potential and no virial (its products and u become 0, its virial goes to `exchanged`, to
// be taken out of the groups' sum).
inline void Exchange(int i, int p, const NeighbourList& list, NeighbourList::PairScratch& scratch,
                     const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                     ParticleArray& VY, int BoxWidth, int BoxHeight, PressureTerms& terms,
                     Real& exchanged) {
    const int j = list.Partners()[p];
    // The separation as the pair pass took it: the same operations give the same bits.
    Real dx = 0, dy = 0;
    const Real r = PairSeparation(X, Y, i, j, BoxWidth, BoxHeight, dx, dy);
    const Real s = (VX[i] - VX[j]) * dx + (VY[i] - VY[j]) * dy;
    if (s < 0) {
        std::swap(VX[i], VX[j]);
        std::swap(VY[i], VY[j]);
        terms.collision -= s;
        ++terms.exchanges;
        scratch.fxy[2 * static_cast<std::size_t>(p)] = 0;
        scratch.fxy[2 * static_cast<std::size_t>(p) + 1] = 0;
        scratch.u[static_cast<std::size_t>(p)] = 0;
        if (r < CutOffDistance) {
            Real f = 0, u = 0;
            PairForceUnchecked(r, f, u);
            exchanged += PairVirial(f, dx, dy);
        }
    }
}

// The exchanges, pair by pair in their order, among the pairs inside the hard core (found
// by the parts of the pair pass, each in order). Velocities change only here, so the pass's
// decisions are those of the pair loop.
void ExchangePass(const NeighbourList& list, NeighbourList::PairScratch& scratch,
                  const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                  ParticleArray& VY, int BoxWidth, int BoxHeight, int parts,
                  const std::vector<std::vector<int>>& inCore, PressureTerms& terms) {
    Real exchanged = 0;
    for (int t = 0; t < parts; ++t) {
        for (const int p : inCore[static_cast<std::size_t>(t)]) {
            Exchange(list.Owner(p), p, list, scratch, X, Y, VX, VY, BoxWidth, BoxHeight, terms,
                     exchanged);
        }
    }
    terms.pairVirial -= exchanged;
}

// Particle k's acceleration from the pairs' products: as in the pair loop, first the pairs
// (i, k) in ascending i, subtracted, then its own pairs (k, j) in ascending j, added. With
// `potential`, its own pairs' potential is added to it in their order on the way.
template <bool WithPotential>
inline void GatherOne(const NeighbourList& list, const Real* sfxy, const Real* su, int k,
                      ParticleArray& AX, ParticleArray& AY, Real& potential) {
    const int* const incoming = list.Incoming();
    Pair2 ak = {0, 0};
    const int inEnd = list.IncomingFirst(k + 1);
    for (int q = list.IncomingFirst(k); q < inEnd; ++q) {
        ak -= LoadPair(sfxy + 2 * incoming[q]);
    }
    const int end = list.First(k + 1);
    for (int p = list.First(k); p < end; ++p) {
        // Beyond the cut-off the products and u are 0: these add nothing there.
        ak += LoadPair(sfxy + 2 * p);
        if constexpr (WithPotential) {
            potential += su[p];
        }
    }
    AX[k] = ak[0];
    AY[k] = ak[1];
}

// The potential of the pairs from .. to - 1 added in their order (beyond the cut-off u is
// 0 and adds nothing).
inline Real AddPotential(Real potential, const Real* su, int from, int to) {
    for (int p = from; p < to; ++p) {
        potential += su[p];
    }
    return potential;
}

// How many particles the first of `parts` threads gathers besides adding up the potential
// of all P pairs, so that all threads take about as long. In units of time measured on a
// million particles: gathering a particle costs about 4 + 2 p (p = P / N pairs each),
// adding one pair's potential about 0.7 (a thread that gathers at the same time hides it).
int FirstThreadShare(int N, int P, int parts) {
    const double p = N > 0 ? static_cast<double>(P) / N : 0;
    const double gather = 4 + 2 * p, chain = 0.7 * p, others = gather / (parts - 1);
    const double share = (others - chain) / (gather - chain + others);
    return static_cast<int>(N * std::clamp(share, 0.0, 1.0));
}

// Accelerations and potential from the pairs' products; the potential takes the pairs in
// their order. Each particle's sums are gathered, not scattered: no particle's sum waits
// on another's, and parts of the particles can be gathered on threads of their own while
// one thread adds up the potential.
void AccumulatePairs(const NeighbourList& list, const NeighbourList::PairScratch& scratch,
                     ParticleArray& AX, ParticleArray& AY, int N, Real& PotentialSum, int parts) {
    const Real* const sfxy = scratch.fxy.data();
    const Real* const su = scratch.u.data();
    if (parts == 1) {
        Real potential = PotentialSum;
        for (int k = 1; k <= N; ++k) {
            GatherOne<true>(list, sfxy, su, k, AX, AY, potential);
        }
        PotentialSum = potential;
        return;
    }
    // The first thread gathers the particles before `split` while it adds up their
    // potential, then adds up the rest of the potential while the others gather the rest.
    const int split = 1 + FirstThreadShare(N, list.PairCount(), parts);
    Real potential = PotentialSum;
#pragma omp parallel num_threads(parts)
    {
#if defined(_OPENMP)
        const int t = omp_get_thread_num();
#else
        const int t = 0;
#endif
        if (t == 0) {
            for (int k = 1; k < split; ++k) {
                GatherOne<true>(list, sfxy, su, k, AX, AY, potential);
            }
            potential = AddPotential(potential, su, list.First(split), list.PairCount());
        } else {
            const int others = parts - 1;
            const int from =
                split + static_cast<int>(static_cast<long long>(N + 1 - split) * (t - 1) / others);
            const int to =
                split + static_cast<int>(static_cast<long long>(N + 1 - split) * t / others);
            Real unused = 0;
            for (int k = from; k < to; ++k) {
                GatherOne<false>(list, sfxy, su, k, AX, AY, unused);
            }
        }
    }
    PotentialSum = potential;
}

// One pair (i, j) of the pair loop: an approaching pair closer than the hard core swaps
// velocities, adds its impulse term and gets no force; otherwise a pair inside the cut-off
// adds its force to both particles, its potential and its virial to the sums (the virial
// in pair order: the listed pass sums it in another fixed order).
inline void PairStep(int i, int j, const ParticleArray& X, const ParticleArray& Y,
                     ParticleArray& AX, ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                     int BoxWidth, int BoxHeight, Real ParticleRadius, Real& PotentialSum,
                     PressureTerms& terms) {
    Real dx = 0, dy = 0;
    const Real r = PairSeparation(X, Y, i, j, BoxWidth, BoxHeight, dx, dy);
    if (r < ParticleRadius) {
        const Real s = (VX[i] - VX[j]) * dx + (VY[i] - VY[j]) * dy;
        if (s < 0) {
            std::swap(VX[i], VX[j]);
            std::swap(VY[i], VY[j]);
            terms.collision -= s;
            ++terms.exchanges;
            return;
        }
    }
    if (r < CutOffDistance) {
        Real f = 0;
        Real u = 0;
        PairForce(r, f, u);
        AX[i] += f * dx;
        AY[i] += f * dy;
        AX[j] -= f * dx;
        AY[j] -= f * dy;
        PotentialSum += u;
        terms.pairVirial += PairVirial(f, dx, dy);
    }
}

// The pair loop over the listed pairs only, in their order: the same operations as over
// every pair (those left out do nothing), for the rare pass that meets coinciding
// particles, where it stops at the right pair with the right sums.
void ListedPairLoop(const NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
                    ParticleArray& AX, ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                    int N, int BoxWidth, int BoxHeight, Real ParticleRadius, Real& PotentialSum,
                    PressureTerms& terms) {
    ZeroAccelerations(AX, AY, N);
    const int* partners = list.Partners();
    for (int i = 1; i <= N - 1; ++i) {
        for (int p = list.First(i); p < list.First(i + 1); ++p) {
            PairStep(i, partners[p], X, Y, AX, AY, VX, VY, BoxWidth, BoxHeight, ParticleRadius,
                     PotentialSum, terms);
        }
    }
}

// A finished pass's pressure terms: this step's, and added to the run's sums.
void RecordPressureTerms(const PressureTerms& terms) {
    SimulationState& s = State;
    s.StepPairVirial = terms.pairVirial;
    s.StepCollision = terms.collision;
    s.PairVirialSum += terms.pairVirial;
    s.CollisionSum += terms.collision;
    s.ExchangeCount += terms.exchanges;
}

} // namespace

void ComputeAccelerationsAllPairs(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                                  ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                                  int ParticleCount, int BoxWidth, int BoxHeight,
                                  Real ParticleRadius, Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount, X);
    const int N = ParticleCount;
    ZeroAccelerations(AX, AY, N);
    PressureTerms terms;
    for (int i = 1; i <= N - 1; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            PairStep(i, j, X, Y, AX, AY, VX, VY, BoxWidth, BoxHeight, ParticleRadius, PotentialSum,
                     terms);
        }
    }
    RecordPressureTerms(terms);
}

void ComputeAccelerations(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                          ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount, X);
    const int N = ParticleCount;
    // Beyond both the cut-off and the hard core a pair does nothing.
    const Real reach = std::max(CutOffDistance, ParticleRadius);
    NeighbourList& list = State.Neighbours;
    if (!(reach < std::numeric_limits<Real>::infinity()) ||
        !list.Update(X, Y, N, BoxWidth, BoxHeight, reach, State.Threads)) {
        ComputeAccelerationsAllPairs(X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, ParticleRadius,
                                     PotentialSum);
        return;
    }
    NeighbourList::PairScratch& scratch = list.Scratch();
    const int parts = ThreadsFor(N, State.Threads);
    std::array<PairCounts, MaxParts> counts; // the first `parts` are filled
    std::vector<std::vector<int>>& inCore = State.InsideCore;
    if (inCore.size() < static_cast<std::size_t>(parts)) {
        inCore.resize(static_cast<std::size_t>(parts));
    }
    // Parts of whole virial groups, so that the virial's order is the same for any parts.
    std::vector<Real>& groupVirials = State.GroupVirials;
    groupVirials.resize(static_cast<std::size_t>(VirialGroups(N)));
    ForParts(0, VirialGroups(N), parts, [&](int t, int g0, int g1) {
        counts[static_cast<std::size_t>(t)] =
            PairQuantities(list, X, Y, N, BoxWidth, BoxHeight, ParticleRadius, scratch, g0, g1,
                           inCore[static_cast<std::size_t>(t)], groupVirials.data());
    });
    PairCounts total{0, 0};
    for (int t = 0; t < parts; ++t) {
        total.atZero += counts[static_cast<std::size_t>(t)].atZero;
        total.insideCore += counts[static_cast<std::size_t>(t)].insideCore;
    }
    PressureTerms terms;
    if (total.atZero > 0) {
        ListedPairLoop(list, X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, ParticleRadius,
                       PotentialSum, terms);
        RecordPressureTerms(terms);
        return;
    }
    // The groups' virials in order; less, after the exchanges, that of the exchanged pairs
    // (summed in pair order).
    for (const Real w : groupVirials) {
        terms.pairVirial += w;
    }
    if (total.insideCore > 0) {
        ExchangePass(list, scratch, X, Y, VX, VY, BoxWidth, BoxHeight, parts, inCore, terms);
    }
    AccumulatePairs(list, scratch, AX, AY, N, PotentialSum, parts);
    RecordPressureTerms(terms);
}

Real ListedPotential(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                     int BoxHeight) {
    NeighbourList& list = State.Neighbours;
    // The force pass's reach, so that the pass after a configuration finds its list built.
    const Real reach = std::max(CutOffDistance, State.ParticleRadius);
    if (!(reach < std::numeric_limits<Real>::infinity()) ||
        !list.Update(X, Y, N, BoxWidth, BoxHeight, reach, State.Threads)) {
        return std::numeric_limits<Real>::quiet_NaN();
    }
    const int* partners = list.Partners();
    Real potential = 0;
    for (int i = 1; i <= N - 1; ++i) {
        for (int p = list.First(i); p < list.First(i + 1); ++p) {
            AddPairPotential(X, Y, i, partners[p], BoxWidth, BoxHeight, potential);
        }
    }
    return potential;
}
