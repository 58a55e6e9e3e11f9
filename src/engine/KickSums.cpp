/*
 * Finishes the velocity step and sums kinetic energy and virial in an order that does not depend
 * on the number of threads. Small systems run as one chain in particle order; larger ones are
 * summed group by group, with the groups shared among the parts, and the group sums are then added
 * in order.
 */
#include "engine/KickSums.h"

#include "engine/Integrator.h"
#include "engine/SumOrder.h"
#include "engine/Threads.h"

#include <algorithm>
#include <vector>

namespace {

// The second half-kick of particles from .. to - 1 (element k - 1 of the arrays) and their
// kinetic energy and virial terms, each summed in particle order onto the given sums.
void KickAndSumRun(const Real* __restrict x, const Real* __restrict y, Real* __restrict vx,
                   Real* __restrict vy, const Real* __restrict ax, const Real* __restrict ay,
                   int from, int to, Real dt, Real& kinetic, Real& virial) {
    Real k = kinetic, v = virial;
    // Particle numbers start at 1 and elements at 0: from = 1, to = N + 1 covers elements 0 to N -
    // 1.
    for (int i = from - 1; i < to - 1; ++i) {
        SecondHalfKick(vx[i], vy[i], x[i], y[i], ax[i], ay[i], dt, k, v);
    }
    kinetic = k;
    virial = v;
}

} // namespace

void KickAndSums(const ParticleArray& X, const ParticleArray& Y, ParticleArray& VX,
                 ParticleArray& VY, const ParticleArray& AX, const ParticleArray& AY, int N,
                 Real dt, Real& kinetic, Real& virial, std::vector<Real>& groupSums, int parts) {
    if (!SumsByGroups(N)) {
        KickAndSumRun(X.data(), Y.data(), VX.data(), VY.data(), AX.data(), AY.data(), 1, N + 1, dt,
                      kinetic, virial);
        return;
    }
    std::vector<Real>& sums = groupSums;
    // Sized exactly, since the final loop runs over the whole vector and leftover groups would be
    // counted.
    sums.resize(2 * static_cast<std::size_t>(SumGroups(N)));
    ForParts(0, SumGroups(N), parts, [&](int, int g0, int g1) {
        for (int g = g0; g < g1; ++g) {
            Real k = 0, v = 0;
            KickAndSumRun(X.data(), Y.data(), VX.data(), VY.data(), AX.data(), AY.data(),
                          GroupFirst(g), std::min(N + 1, GroupFirst(g + 1)), dt, k, v);
            sums[2 * static_cast<std::size_t>(g)] = k;
            sums[2 * static_cast<std::size_t>(g) + 1] = v;
        }
    });
    // Added on the calling thread in ascending group order, because floating-point sums change
    // with the order of their terms.
    for (std::size_t g = 0; g < sums.size(); g += 2) {
        kinetic += sums[g];
        virial += sums[g + 1];
    }
}
