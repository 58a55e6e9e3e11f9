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

// Separation, distance, force products f * dx, f * dy, potential and virial of every listed
// pair. These depend on positions alone, which the pass does not change, so they can be
// computed ahead, in vector registers, with the very operations the pair loop performs.
// The products, u and w are those of the pair loop for pairs inside the cut-off and 0
// beyond it, where the pass adds nothing; adding a zero leaves every sum as it is (none of
// them is ever -0).
struct PairCounts {
    int atZero;     // pairs at distance 0
    int insideCore; // pairs closer than the hard-core radius
};

// Pairs are taken this many at a time: their separations and distances stay in the
// fastest cache between the loops that make and use them.
constexpr int BlockPairs = 1024;

__attribute__((target_clones("avx512f", "avx2", "default"))) PairCounts
PairQuantities(const NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
               int BoxWidth, int BoxHeight, Real ParticleRadius, NeighbourList::PairScratch& s,
               int from, int to, std::vector<int>& inCore) {
    // The pairs of particles from .. to - 1.
    const int begin = list.First(from);
    const int count = list.First(to);
    const int* __restrict partners = list.Partners();
    // Element k of a particle array is data()[k - 1].
    const Real* __restrict x = X.data() - 1;
    const Real* __restrict y = Y.data() - 1;
    Real* __restrict const sfxy = s.fxy.data();
    Real* __restrict const suw = s.uw.data();
    alignas(64) Real bdx[BlockPairs], bdy[BlockPairs], br[BlockPairs];
    int zeros = 0;
    int core = 0;
    inCore.clear();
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
        Real* __restrict const buw = suw + 2 * block;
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
            buw[2 * q] = inside ? u : 0.0;
            buw[2 * q + 1] = inside ? PairVirial(f, dx, dy) : 0.0;
            br[q] = r;
            zeros += r == 0 ? 1 : 0;
            blockCore += r < ParticleRadius ? 1 : 0;
        }
        if (blockCore > 0) {
            // The pairs inside the hard core, in their order, for the exchanges.
            for (int q = 0; q < m; ++q) {
                if (br[q] < ParticleRadius) {
                    inCore.push_back(block + q);
                }
            }
            core += blockCore;
        }
    }
    return {zeros, core};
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

// The exchange of one pair closer than the hard core, as the pair loop decides it: an
// approaching pair swaps velocities, adds its impulse term to `collision` and gets no
// force, no potential and no virial (its products, u and w become 0).
inline void Exchange(int i, int p, const NeighbourList& list, NeighbourList::PairScratch& scratch,
                     const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                     ParticleArray& VY, int BoxWidth, int BoxHeight, Real& collision) {
    const int j = list.Partners()[p];
    // The separation as the pair pass took it: the same operations give the same bits.
    Real dx = 0, dy = 0;
    PairSeparation(X, Y, i, j, BoxWidth, BoxHeight, dx, dy);
    const Real s = (VX[i] - VX[j]) * dx + (VY[i] - VY[j]) * dy;
    if (s < 0) {
        std::swap(VX[i], VX[j]);
        std::swap(VY[i], VY[j]);
        collision -= s;
        scratch.fxy[2 * static_cast<std::size_t>(p)] = 0;
        scratch.fxy[2 * static_cast<std::size_t>(p) + 1] = 0;
        scratch.uw[2 * static_cast<std::size_t>(p)] = 0;
        scratch.uw[2 * static_cast<std::size_t>(p) + 1] = 0;
    }
}

// The exchanges, pair by pair in their order, among the pairs inside the hard core (found
// by the parts of the pair pass, each in order). Velocities change only here, so the pass's
// decisions are those of the pair loop.
void ExchangePass(const NeighbourList& list, NeighbourList::PairScratch& scratch,
                  const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                  ParticleArray& VY, int BoxWidth, int BoxHeight, int parts,
                  const std::vector<std::vector<int>>& inCore, Real& collision) {
    for (int t = 0; t < parts; ++t) {
        for (const int p : inCore[static_cast<std::size_t>(t)]) {
            Exchange(list.Owner(p), p, list, scratch, X, Y, VX, VY, BoxWidth, BoxHeight, collision);
        }
    }
}

// Particle k's acceleration from the pairs' products: as in the pair loop, first the pairs
// (i, k) in ascending i, subtracted, then its own pairs (k, j) in ascending j, added. With
// `potential`, its own pairs' potential and virial are added to uw in their order on the
// way (one instruction for both sums, each exactly as alone).
template <bool WithPotential>
inline void GatherOne(const NeighbourList& list, const Real* sfxy, const Real* suw, int k,
                      ParticleArray& AX, ParticleArray& AY, Pair2& uw) {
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
            uw += LoadPair(suw + 2 * p);
        }
    }
    AX[k] = ak[0];
    AY[k] = ak[1];
}

// The potential and virial of the pairs from .. to - 1 added in their order (beyond the
// cut-off u and w are 0 and add nothing).
inline Pair2 AddPotential(Pair2 uw, const Real* suw, int from, int to) {
    for (int p = from; p < to; ++p) {
        uw += LoadPair(suw + 2 * p);
    }
    return uw;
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

// Accelerations, potential and virial from the pairs' products; the potential and the
// virial take the pairs in their order. Each particle's sums are gathered, not scattered:
// no particle's sum waits on another's, and parts of the particles can be gathered on
// threads of their own while one thread adds up the potential and the virial.
void AccumulatePairs(const NeighbourList& list, const NeighbourList::PairScratch& scratch,
                     ParticleArray& AX, ParticleArray& AY, int N, Real& PotentialSum,
                     Real& pairVirial, int parts) {
    const Real* const sfxy = scratch.fxy.data();
    const Real* const suw = scratch.uw.data();
    Pair2 uw = {PotentialSum, pairVirial};
    if (parts == 1) {
        for (int k = 1; k <= N; ++k) {
            GatherOne<true>(list, sfxy, suw, k, AX, AY, uw);
        }
        PotentialSum = uw[0];
        pairVirial = uw[1];
        return;
    }
    // The first thread gathers the particles before `split` while it adds up their
    // potential, then adds up the rest of the potential while the others gather the rest.
    const int split = 1 + FirstThreadShare(N, list.PairCount(), parts);
#pragma omp parallel num_threads(parts)
    {
#if defined(_OPENMP)
        const int t = omp_get_thread_num();
#else
        const int t = 0;
#endif
        if (t == 0) {
            for (int k = 1; k < split; ++k) {
                GatherOne<true>(list, sfxy, suw, k, AX, AY, uw);
            }
            uw = AddPotential(uw, suw, list.First(split), list.PairCount());
        } else {
            const int others = parts - 1;
            const int from =
                split + static_cast<int>(static_cast<long long>(N + 1 - split) * (t - 1) / others);
            const int to =
                split + static_cast<int>(static_cast<long long>(N + 1 - split) * t / others);
            Pair2 unused = {0, 0};
            for (int k = from; k < to; ++k) {
                GatherOne<false>(list, sfxy, suw, k, AX, AY, unused);
            }
        }
    }
    PotentialSum = uw[0];
    pairVirial = uw[1];
}

// What a force pass sums besides the potential: the pair virial and the exchanges'
// impulse term.
struct PressureTerms {
    Real pairVirial = 0;
    Real collision = 0;
};

// One pair (i, j) of the pair loop: an approaching pair closer than the hard core swaps
// velocities, adds its impulse term and gets no force; otherwise a pair inside the cut-off
// adds its force to both particles, its potential and its virial to the sums.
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
    ForParts(1, N + 1, parts, [&](int t, int from, int to) {
        counts[static_cast<std::size_t>(t)] =
            PairQuantities(list, X, Y, BoxWidth, BoxHeight, ParticleRadius, scratch, from, to,
                           inCore[static_cast<std::size_t>(t)]);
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
    if (total.insideCore > 0) {
        ExchangePass(list, scratch, X, Y, VX, VY, BoxWidth, BoxHeight, parts, inCore,
                     terms.collision);
    }
    AccumulatePairs(list, scratch, AX, AY, N, PotentialSum, terms.pairVirial, parts);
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
