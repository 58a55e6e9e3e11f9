#include "engine/ForcePass.h"

#include "engine/NeighbourList.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

__attribute__((target_clones("avx512f", "avx2", "default"))) PairCounts
PairQuantities(const NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
               int BoxWidth, int BoxHeight, Real ParticleRadius, NeighbourList::PairScratch& s) {
    const int count = list.PairCount();
    const int* __restrict partners = list.Partners();
    // Element k of a particle array is data()[k - 1].
    const Real* __restrict x = X.data() - 1;
    const Real* __restrict y = Y.data() - 1;
    Real* __restrict const sdx = s.dx.data();
    Real* __restrict const sdy = s.dy.data();
    Real* __restrict const sr = s.r.data();
    Real* __restrict const sfxy = s.fxy.data();
    Real* __restrict const su = s.u.data();
    for (int i = 1, p = 0; p < count; ++i) {
        const int end = list.First(i + 1);
        const Real xi = x[i], yi = y[i];
        for (; p < end; ++p) {
            sdx[p] = xi - x[partners[p]];
            sdy[p] = yi - y[partners[p]];
        }
    }
    int zeros = 0;
    int core = 0;
    // The scratch arrays are distinct: no pair's values depend on another's (a hint for GCC,
    // which otherwise gives up on proving it).
#if !defined(__clang__)
#pragma GCC ivdep
#endif
    for (int p = 0; p < count; ++p) {
        Real dx = sdx[p], dy = sdy[p];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        sdx[p] = dx;
        sdy[p] = dy;
        const Real r = std::sqrt(dx * dx + dy * dy);
        sr[p] = r;
        Real f = 0, u = 0;
        PairForceUnchecked(r, f, u);
        const bool inside = r < CutOffDistance;
        // The products the pair loop adds, x and y side by side: the same operations,
        // done here in vectors.
        const Real fdx = f * dx, fdy = f * dy;
        sfxy[2 * p] = inside ? fdx : 0.0;
        sfxy[2 * p + 1] = inside ? fdy : 0.0;
        su[p] = inside ? u : 0.0;
        zeros += r == 0 ? 1 : 0;
        core += r < ParticleRadius ? 1 : 0;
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

// The exchanges, pair by pair in their order, among the pairs inside the hard core: an
// exchanged pair gets no force and no potential, so its products and u become 0.
// Velocities change only here, so the pass's decisions are those of the pair loop.
void ExchangePass(const NeighbourList& list, NeighbourList::PairScratch& scratch, ParticleArray& VX,
                  ParticleArray& VY, int N, Real ParticleRadius) {
    const int* partners = list.Partners();
    const Real* const sr = scratch.r.data();
    const Real* const sdx = scratch.dx.data();
    const Real* const sdy = scratch.dy.data();
    Real* const sfxy = scratch.fxy.data();
    Real* const su = scratch.u.data();
    for (int i = 1; i <= N - 1; ++i) {
        const int end = list.First(i + 1);
        for (int p = list.First(i); p < end; ++p) {
            if (sr[p] < ParticleRadius) {
                const int j = partners[p];
                const Real s = (VX[i] - VX[j]) * sdx[p] + (VY[i] - VY[j]) * sdy[p];
                if (s < 0) {
                    std::swap(VX[i], VX[j]);
                    std::swap(VY[i], VY[j]);
                    sfxy[2 * p] = 0;
                    sfxy[2 * p + 1] = 0;
                    su[p] = 0;
                }
            }
        }
    }
}

// Accelerations and potential from the pairs' products. Particle k's sums take, as in
// the pair loop, first the pairs (i, k) in ascending i, subtracted, then its own pairs
// (k, j) in ascending j, added; the potential takes the pairs in their order. Each
// particle's sums are gathered, not scattered: no particle's sum waits on another's.
void AccumulatePairs(const NeighbourList& list, const NeighbourList::PairScratch& scratch,
                     ParticleArray& AX, ParticleArray& AY, int N, Real& PotentialSum) {
    const int* const incoming = list.Incoming();
    const Real* const sfxy = scratch.fxy.data();
    const Real* const su = scratch.u.data();
    Real potential = PotentialSum;
    for (int k = 1; k <= N; ++k) {
        Pair2 ak = {0, 0};
        const int inEnd = list.IncomingFirst(k + 1);
        for (int q = list.IncomingFirst(k); q < inEnd; ++q) {
            ak -= LoadPair(sfxy + 2 * incoming[q]);
        }
        const int end = list.First(k + 1);
        for (int p = list.First(k); p < end; ++p) {
            // Beyond the cut-off the products and u are 0: these add nothing there.
            ak += LoadPair(sfxy + 2 * p);
            potential += su[p];
        }
        AX[k] = ak[0];
        AY[k] = ak[1];
    }
    PotentialSum = potential;
}

} // namespace

void ComputeAccelerationsAllPairs(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                                  ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                                  int ParticleCount, int BoxWidth, int BoxHeight,
                                  Real ParticleRadius, Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount);
    const int N = ParticleCount;
    ZeroAccelerations(AX, AY, N);
    for (int i = 1; i <= N - 1; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            Real dx = 0, dy = 0;
            const Real r = PairSeparation(X, Y, i, j, BoxWidth, BoxHeight, dx, dy);
            if (r < ParticleRadius) {
                const Real s = (VX[i] - VX[j]) * dx + (VY[i] - VY[j]) * dy;
                if (s < 0) {
                    std::swap(VX[i], VX[j]);
                    std::swap(VY[i], VY[j]);
                    continue;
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
            }
        }
    }
}

void ComputeAccelerations(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                          ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount);
    const int N = ParticleCount;
    // Beyond both the cut-off and the hard core a pair does nothing.
    const Real reach = std::max(CutOffDistance, ParticleRadius);
    NeighbourList& list = State.Neighbours;
    if (!(reach < std::numeric_limits<Real>::infinity()) ||
        !list.Update(X, Y, N, BoxWidth, BoxHeight, reach)) {
        ComputeAccelerationsAllPairs(X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, ParticleRadius,
                                     PotentialSum);
        return;
    }
    NeighbourList::PairScratch& scratch = list.Scratch();
    const PairCounts counts =
        PairQuantities(list, X, Y, BoxWidth, BoxHeight, ParticleRadius, scratch);
    if (counts.atZero > 0) {
        // Coinciding particles: the plain loop stops at the right pair with the right sums.
        ComputeAccelerationsAllPairs(X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, ParticleRadius,
                                     PotentialSum);
        return;
    }
    if (counts.insideCore > 0) {
        ExchangePass(list, scratch, VX, VY, N, ParticleRadius);
    }
    AccumulatePairs(list, scratch, AX, AY, N, PotentialSum);
}
