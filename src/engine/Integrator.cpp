/*
 * Advances positions and velocities for a velocity Verlet step, on arrays indexed from 0. One
 * drift body serves two kernels, with and without the check of how far particles have strayed from
 * the neighbour list's build positions, and plain functions lead callers to the kernels. Positions
 * are stored unwrapped, so the returned flag tells the caller that a wrap is due.
 */
#include "engine/Integrator.h"
#include "engine/TargetClones.h"

#include "engine/PairModel.h"

namespace {

// The drift of n particles, and with Near the comparison with the list's built positions:
// one body for both, flattened into each.
template <bool Near>
[[gnu::always_inline]] inline bool
Drift(Real* __restrict x, Real* __restrict y, const Real* __restrict vx, const Real* __restrict vy,
      const Real* __restrict ax, const Real* __restrict ay, const float* __restrict bx,
      const float* __restrict by, Real limit2, int n, const DriftStep& step, bool& far) {
    const int BoxWidth = step.BoxWidth, BoxHeight = step.BoxHeight;
    const Real dt = step.dt, dt2 = step.dt2;
    int outside = 0, moved = 0;
    for (int k = 0; k < n; ++k) {
        // The acceleration term already accounts for the first half-kick, so the velocities must
        // still be those from the start of the step: drift first, kick afterwards.
        const Real nx = Drifted(x[k], vx[k], ax[k], dt, dt2);
        const Real ny = Drifted(y[k], vy[k], ay[k], dt, dt2);
        // Bitwise operators gather the tests without branches, which keeps the loop fit for vector
        // registers. A position exactly on 0 or on the box side counts as inside.
        outside |= (nx < 0) | (nx > BoxWidth) | (ny < 0) | (ny > BoxHeight);
        x[k] = nx;
        y[k] = ny;
        if constexpr (Near) {
            // The fold is needed because a particle may have crossed an edge since the build: in a
            // box of 10, built at 9.9 and now at 0.1, it differs by -9.8 but has moved 0.2.
            Real dx = nx - bx[k], dy = ny - by[k];
            MinimumImage(dx, dy, BoxWidth, BoxHeight);
            // Written as a negated less-than so that a NaN distance also counts as moved.
            moved |= !(dx * dx + dy * dy < limit2);
        }
    }
    // Only ever raised here, so the caller must clear it first; it can then gather the answer over
    // several calls.
    far = far || moved != 0;
    return outside != 0;
}

// The kernels, in vector registers for each instruction set.
LJLAB_TARGET_CLONES bool DriftKernel(Real* __restrict x, Real* __restrict y,
                                     const Real* __restrict vx, const Real* __restrict vy,
                                     const Real* __restrict ax, const Real* __restrict ay, int n,
                                     const DriftStep& step) {
    bool far = false;
    return Drift<false>(x, y, vx, vy, ax, ay, nullptr, nullptr, 0, n, step, far);
}

LJLAB_TARGET_CLONES bool DriftNearKernel(Real* __restrict x, Real* __restrict y,
                                         const Real* __restrict vx, const Real* __restrict vy,
                                         const Real* __restrict ax, const Real* __restrict ay,
                                         const float* __restrict bx, const float* __restrict by,
                                         Real limit2, int n, const DriftStep& step, bool& far) {
    return Drift<true>(x, y, vx, vy, ax, ay, bx, by, limit2, n, step, far);
}

LJLAB_TARGET_CLONES void HalfKickKernel(Real* __restrict vx, Real* __restrict vy,
                                        const Real* __restrict ax, const Real* __restrict ay, int n,
                                        Real dt) {
    for (int k = 0; k < n; ++k) {
        vx[k] = HalfKicked(vx[k], ax[k], dt);
        vy[k] = HalfKicked(vy[k], ay[k], dt);
    }
}

} // namespace

// The kernels' entry points (a function with clones is called from its own file only: some
// compilers cannot call one from another).
bool DriftParticles(Real* x, Real* y, const Real* vx, const Real* vy, const Real* ax,
                    const Real* ay, int n, const DriftStep& step) {
    return DriftKernel(x, y, vx, vy, ax, ay, n, step);
}

bool DriftParticlesNear(Real* x, Real* y, const Real* vx, const Real* vy, const Real* ax,
                        const Real* ay, const float* bx, const float* by, Real limit2, int n,
                        const DriftStep& step, bool& far) {
    return DriftNearKernel(x, y, vx, vy, ax, ay, bx, by, limit2, n, step, far);
}

void HalfKickParticles(Real* vx, Real* vy, const Real* ax, const Real* ay, int n, Real dt) {
    HalfKickKernel(vx, vy, ax, ay, n, dt);
}
