#include "engine/VerletStep.h"

#include "engine/ArithmeticFault.h"
#include "engine/ForcePass.h"
#include "engine/GatherPass.h"
#include "engine/Integrator.h"
#include "engine/KickSums.h"
#include "engine/LargeStep.h"
#include "engine/PeriodicWrap.h"
#include "engine/SimulationState.h"
#include "engine/SumOrder.h"
#include "engine/Threads.h"

#include <cmath>
#include <vector>

namespace {

// A system larger than the window's brings a particle the step's wrap left outside the box
// the rest of the way in; a position that is no longer finite ends the step as an overflow.
void WrapLarge(Departure& d, int N, Real& x, Real& y, Real& FluxX, Real& FluxY, int BoxWidth,
               int BoxHeight) {
    if (WrapsFully(N) && !WrapRest(d, x, y, FluxX, FluxY, BoxWidth, BoxHeight)) {
        ThrowOverflow();
    }
}

// Drift, wrap and first half-kick of a large system, by parts on threads of their own:
// each part drifts and kicks its particles and notes those that left the box; those then
// move back and add to the flux in their order, with the velocities they left with.
void DriftInParts(SimulationState& s, int N, const DriftStep& step, int parts) {
    ParticleArray &X = s.X, &Y = s.Y, &VX = s.VX, &VY = s.VY;
    const ParticleArray &AX = s.AX, &AY = s.AY;
    const int BoxWidth = s.BoxWidth, BoxHeight = s.BoxHeight;
    std::vector<std::vector<Departure>>& leaving = s.Leaving;
    leaving.resize(static_cast<std::size_t>(parts));
    ForParts(0, N, parts, [&](int t, int from, int to) {
        std::vector<Departure>& left = leaving[static_cast<std::size_t>(t)];
        left.clear();
        const int count = to - from;
        if (DriftParticles(X.data() + from, Y.data() + from, VX.data() + from, VY.data() + from,
                           AX.data() + from, AY.data() + from, count, step)) {
            for (int i = from + 1; i <= to; ++i) {
                if (X[i] < 0 || X[i] > BoxWidth || Y[i] < 0 || Y[i] > BoxHeight) {
                    left.push_back({i, VX[i], VY[i]});
                }
            }
        }
    });
    Real fluxX = s.FluxX;
    Real fluxY = s.FluxY;
    for (std::vector<Departure>& left : leaving) {
        for (Departure& d : left) {
            WrapDeparture(d, X[d.k], Y[d.k], fluxX, fluxY, BoxWidth, BoxHeight);
            WrapLarge(d, N, X[d.k], Y[d.k], fluxX, fluxY, BoxWidth, BoxHeight);
        }
    }
    s.FluxX = fluxX;
    s.FluxY = fluxY;
    ForParts(0, N, parts, [&](int, int from, int to) {
        HalfKickParticles(VX.data() + from, VY.data() + from, AX.data() + from, AY.data() + from,
                          to - from, step.dt);
    });
}

// Drift, wrap and first half-kick of a small system on one thread.
void DriftWhole(SimulationState& s, int N, const DriftStep& step) {
    ParticleArray &X = s.X, &Y = s.Y, &VX = s.VX, &VY = s.VY;
    const int BoxWidth = s.BoxWidth, BoxHeight = s.BoxHeight;
    s.Leaving.resize(1);
    std::vector<Departure>& left = s.Leaving[0];
    left.clear();
    if (DriftParticles(X.data(), Y.data(), VX.data(), VY.data(), s.AX.data(), s.AY.data(), N,
                       step)) {
        // Only the particles that left the box move back and add to the flux, in their
        // order, each with the velocity it left with.
        Real fluxX = s.FluxX;
        Real fluxY = s.FluxY;
        for (int i = 1; i <= N; ++i) {
            if (X[i] < 0 || X[i] > BoxWidth || Y[i] < 0 || Y[i] > BoxHeight) {
                left.push_back({i, VX[i], VY[i]});
                WrapDeparture(left.back(), X[i], Y[i], fluxX, fluxY, BoxWidth, BoxHeight);
                WrapLarge(left.back(), N, X[i], Y[i], fluxX, fluxY, BoxWidth, BoxHeight);
            }
        }
        s.FluxX = fluxX;
        s.FluxY = fluxY;
    }
    HalfKickParticles(VX.data(), VY.data(), s.AX.data(), s.AY.data(), N, step.dt);
}

// A position or velocity that is no longer finite makes the kinetic or virial sum
// non-finite (inf * 0 is NaN too), so checking the sums once per step finds it.
void CheckFinite(Real VirialSum, Real FluxX, Real FluxY, Real PotentialSum, Real KineticSum,
                 Real Time) {
    if (!(std::isfinite(KineticSum) && std::isfinite(VirialSum) && std::isfinite(PotentialSum) &&
          std::isfinite(FluxX) && std::isfinite(FluxY) && std::isfinite(Time))) {
        ThrowOverflow();
    }
}

} // namespace

void VerletStep(SimulationState& s, int N, Real& PotentialSum, Real& KineticSum) {
    VerletStepWith(ComputeAccelerations, s, N, PotentialSum, KineticSum);
}

void VerletStepWith(ForcePassFunction forcePass, SimulationState& s, int N, Real& PotentialSum,
                    Real& KineticSum) {
    RequireCountWithinCapacity(N, s.X);
    const DriftStep step{s.BoxWidth, s.BoxHeight, s.TimeStep, s.TimeStepSquared};
    s.Time += step.dt;
    const int parts = ThreadsFor(N, s.Threads);
    // Every path lists the particles its wrap moves (the state's Leaving, for the unwrapper).
    if (forcePass == ComputeAccelerations && !GathersFor(N, s.Threads) &&
        LargeVerletStep(s, N, PotentialSum, KineticSum)) {
        CheckFinite(s.VirialSum, s.FluxX, s.FluxY, PotentialSum, KineticSum, s.Time);
        return;
    }
    if (N < ThreadsFrom) {
        DriftWhole(s, N, step);
    } else {
        DriftInParts(s, N, step, parts);
    }
    forcePass(s, N, s.ParticleRadius, PotentialSum);
    KickAndSums(s.X, s.Y, s.VX, s.VY, s.AX, s.AY, N, step.dt, KineticSum, s.VirialSum,
                s.GroupTermSums, parts);
    CheckFinite(s.VirialSum, s.FluxX, s.FluxY, PotentialSum, KineticSum, s.Time);
}
