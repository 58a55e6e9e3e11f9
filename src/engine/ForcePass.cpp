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

// Separation, distance, force factor and potential of every listed pair. These depend on
// positions alone, which the pass does not change, so they can be computed ahead, in
// vector registers, with the very operations the pair loop performs.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
PairQuantities(const NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
               int BoxWidth, int BoxHeight, NeighbourList::PairScratch& s) {
    const int count = list.PairCount();
    const int* owners = list.Owners();
    const int* partners = list.Partners();
    Real* const sdx = s.dx.data();
    Real* const sdy = s.dy.data();
    Real* const sr = s.r.data();
    Real* const sf = s.f.data();
    Real* const su = s.u.data();
    for (int p = 0; p < count; ++p) {
        sdx[p] = X[owners[p]] - X[partners[p]];
        sdy[p] = Y[owners[p]] - Y[partners[p]];
    }
    for (int p = 0; p < count; ++p) {
        Real dx = sdx[p], dy = sdy[p];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        sdx[p] = dx;
        sdy[p] = dy;
        sr[p] = std::sqrt(dx * dx + dy * dy);
        PairForceUnchecked(sr[p], sf[p], su[p]);
    }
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
            Real dx = X[i] - X[j];
            Real dy = Y[i] - Y[j];
            MinimumImage(dx, dy, BoxWidth, BoxHeight);
            const Real r = std::sqrt(dx * dx + dy * dy);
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
    ZeroAccelerations(AX, AY, N);
    NeighbourList::PairScratch& scratch = list.Scratch();
    PairQuantities(list, X, Y, BoxWidth, BoxHeight, scratch);
    const int* partners = list.Partners();
    // The pairs within reach, in their order, found without a branch per pair.
    int* const inReach = scratch.inReach.data();
    int k = 0;
    scratch.ends[0] = 0;
    for (int i = 1; i <= N - 1; ++i) {
        const int end = list.First(i + 1);
        for (int p = list.First(i); p < end; ++p) {
            inReach[k] = p;
            k += scratch.r[static_cast<std::size_t>(p)] < reach ? 1 : 0;
        }
        scratch.ends[static_cast<std::size_t>(i)] = k;
    }
    Real potential = PotentialSum;
    for (int i = 1; i <= N - 1; ++i) {
        // AX[i] and AY[i] take no other updates while i's pairs run: keep them in registers.
        Real axi = AX[i];
        Real ayi = AY[i];
        const int end = scratch.ends[static_cast<std::size_t>(i)];
        for (int a = scratch.ends[static_cast<std::size_t>(i - 1)]; a < end; ++a) {
            const int p = inReach[a];
            const Real r = scratch.r[static_cast<std::size_t>(p)];
            const int j = partners[p];
            const Real dx = scratch.dx[static_cast<std::size_t>(p)];
            const Real dy = scratch.dy[static_cast<std::size_t>(p)];
            if (r < ParticleRadius) {
                const Real s = (VX[i] - VX[j]) * dx + (VY[i] - VY[j]) * dy;
                if (s < 0) {
                    std::swap(VX[i], VX[j]);
                    std::swap(VY[i], VY[j]);
                    continue;
                }
            }
            if (r < CutOffDistance) {
                if (r == 0) {
                    AX[i] = axi, AY[i] = ayi, PotentialSum = potential;
                    ThrowDivisionByZero(); // where the plain loop stops, with its sums
                }
                const Real f = scratch.f[static_cast<std::size_t>(p)];
                axi += f * dx;
                ayi += f * dy;
                AX[j] -= f * dx;
                AY[j] -= f * dy;
                potential += scratch.u[static_cast<std::size_t>(p)];
            }
        }
        AX[i] = axi;
        AY[i] = ayi;
    }
    PotentialSum = potential;
}
