#include "engine/VerletStep.h"

#include "engine/ArithmeticFault.h"
#include "engine/ForcePass.h"
#include "engine/PeriodicWrap.h"
#include "engine/SimulationState.h"

#include <cmath>

namespace {

// Moves every particle by its velocity and acceleration, leaving the wrap into the box
// to the caller; tells whether any particle left the box. In vector registers.
__attribute__((target_clones("avx512f", "avx2", "default"))) bool
Drift(ParticleArray& X, ParticleArray& Y, const ParticleArray& VX, const ParticleArray& VY,
      const ParticleArray& AX, const ParticleArray& AY, int N, int BoxWidth, int BoxHeight, Real dt,
      Real dt2) {
    Real* __restrict const x = X.data();
    Real* __restrict const y = Y.data();
    const Real* __restrict const vx = VX.data();
    const Real* __restrict const vy = VY.data();
    const Real* __restrict const ax = AX.data();
    const Real* __restrict const ay = AY.data();
    int outside = 0;
    for (int k = 0; k < N; ++k) {
        const Real nx = x[k] + vx[k] * dt + 0.5 * ax[k] * dt2;
        const Real ny = y[k] + vy[k] * dt + 0.5 * ay[k] * dt2;
        outside |= (nx < 0) | (nx > BoxWidth) | (ny < 0) | (ny > BoxHeight);
        x[k] = nx;
        y[k] = ny;
    }
    return outside != 0;
}

// Half a time step of the accelerations added to the velocities, in vector registers.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
HalfKick(ParticleArray& VX, ParticleArray& VY, const ParticleArray& AX, const ParticleArray& AY,
         int N, Real dt) {
    Real* __restrict const vx = VX.data();
    Real* __restrict const vy = VY.data();
    const Real* __restrict const ax = AX.data();
    const Real* __restrict const ay = AY.data();
    for (int k = 0; k < N; ++k) {
        vx[k] += 0.5 * ax[k] * dt;
        vy[k] += 0.5 * ay[k] * dt;
    }
}

} // namespace

void VerletStep(ParticleArray& X, ParticleArray& Y, ParticleArray& VX, ParticleArray& VY,
                ParticleArray& AX, ParticleArray& AY, int ParticleCount, int BoxWidth,
                int BoxHeight, Real TimeStep, Real TimeStepSquared, Real& VirialSum, Real& FluxX,
                Real& FluxY, Real& PotentialSum, Real& KineticSum, Real& Time) {
    VerletStepWith(ComputeAccelerations, X, Y, VX, VY, AX, AY, ParticleCount, BoxWidth, BoxHeight,
                   TimeStep, TimeStepSquared, VirialSum, FluxX, FluxY, PotentialSum, KineticSum,
                   Time);
}

void VerletStepWith(ForcePassFunction forcePass, ParticleArray& X, ParticleArray& Y,
                    ParticleArray& VX, ParticleArray& VY, ParticleArray& AX, ParticleArray& AY,
                    int ParticleCount, int BoxWidth, int BoxHeight, Real TimeStep,
                    Real TimeStepSquared, Real& VirialSum, Real& FluxX, Real& FluxY,
                    Real& PotentialSum, Real& KineticSum, Real& Time) {
    RequireCountWithinCapacity(ParticleCount);
    const int N = ParticleCount;
    const Real dt = TimeStep;
    const Real dt2 = TimeStepSquared;
    Time += dt;
    const bool crossed = Drift(X, Y, VX, VY, AX, AY, N, BoxWidth, BoxHeight, dt, dt2);
    if (crossed) {
        // Only the particles that left the box move back and add to the flux, in their order,
        // each with the velocity it left with.
        Real fluxX = FluxX;
        Real fluxY = FluxY;
        for (int i = 1; i <= N; ++i) {
            PeriodicWrap(X[i], Y[i], fluxX, fluxY, VX[i], VY[i], BoxWidth, BoxHeight);
        }
        FluxX = fluxX;
        FluxY = fluxY;
    }
    HalfKick(VX, VY, AX, AY, N, dt);
    forcePass(X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, State.ParticleRadius, PotentialSum);
    HalfKick(VX, VY, AX, AY, N, dt);
    Real kinetic = KineticSum;
    Real virial = VirialSum;
    for (int i = 1; i <= N; ++i) {
        kinetic += 0.5 * (VX[i] * VX[i] + VY[i] * VY[i]);
        virial += X[i] * AX[i] + Y[i] * AY[i];
    }
    KineticSum = kinetic;
    VirialSum = virial;
    // A position or velocity that is no longer finite makes the kinetic or virial sum
    // non-finite (inf * 0 is NaN too), so checking the sums once per step finds it.
    if (!(std::isfinite(KineticSum) && std::isfinite(VirialSum) && std::isfinite(PotentialSum) &&
          std::isfinite(FluxX) && std::isfinite(FluxY) && std::isfinite(Time))) {
        ThrowOverflow();
    }
}
