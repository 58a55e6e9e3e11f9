#include "engine/VerletStep.h"

#include "engine/ArithmeticFault.h"
#include "engine/ForcePass.h"
#include "engine/PeriodicWrap.h"
#include "engine/SimulationState.h"

#include <cmath>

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
    // The sums run in locals (the same additions in the same order) and are stored once.
    Real fluxX = FluxX;
    Real fluxY = FluxY;
    for (int i = 1; i <= N; ++i) {
        Real x = X[i] + VX[i] * dt + 0.5 * AX[i] * dt2;
        Real y = Y[i] + VY[i] * dt + 0.5 * AY[i] * dt2;
        PeriodicWrap(x, y, fluxX, fluxY, VX[i], VY[i], BoxWidth, BoxHeight);
        X[i] = x;
        Y[i] = y;
        VX[i] += 0.5 * AX[i] * dt;
        VY[i] += 0.5 * AY[i] * dt;
    }
    FluxX = fluxX;
    FluxY = fluxY;
    forcePass(X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, State.ParticleRadius, PotentialSum);
    Real kinetic = KineticSum;
    Real virial = VirialSum;
    for (int i = 1; i <= N; ++i) {
        VX[i] += 0.5 * AX[i] * dt;
        VY[i] += 0.5 * AY[i] * dt;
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
