#include "engine/LargeStep.h"

#include "engine/ArithmeticFault.h"
#include "engine/ForcePass.h"
#include "engine/Integrator.h"
#include "engine/KickSums.h"
#include "engine/ListedPass.h"
#include "engine/PairModel.h"
#include "engine/PeriodicWrap.h"
#include "engine/SimulationState.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// Particles are taken this many at a time: between the drift and the kick they stay in the
// fastest cache.
constexpr int Chunk = 512;

} // namespace

bool LargeVerletStep(SimulationState& s, int N, Real& PotentialSum, Real& KineticSum) {
    ParticleArray &X = s.X, &Y = s.Y, &VX = s.VX, &VY = s.VY, &AX = s.AX, &AY = s.AY;
    const int BoxWidth = s.BoxWidth, BoxHeight = s.BoxHeight;
    const DriftStep step{BoxWidth, BoxHeight, s.TimeStep, s.TimeStepSquared};
    const Real dt = step.dt;
    NeighbourList& list = s.Neighbours;
    const Real reach = std::max(CutOffDistance, s.ParticleRadius);
    if (!(reach < std::numeric_limits<Real>::infinity())) {
        return false;
    }
    const bool made = list.MadeFor(N, BoxWidth, BoxHeight, reach);
    const Real limit2 = list.MoveLimit() * list.MoveLimit();
    const int parts = ThreadsFor(N, s.Threads);
    std::vector<std::vector<Departure>>& departures = s.Leaving;
    departures.resize(static_cast<std::size_t>(parts));
    std::array<char, MaxParts> far{};
    ForParts(0, N, parts, [&](int t, int from, int to) {
        bool moved = false;
        departures[static_cast<std::size_t>(t)].clear();
        for (int c = from; c < to; c += Chunk) {
            const int n = std::min(Chunk, to - c);
            const bool left =
                made ? DriftParticlesNear(X.data() + c, Y.data() + c, VX.data() + c, VY.data() + c,
                                          AX.data() + c, AY.data() + c, list.BuiltX() + c,
                                          list.BuiltY() + c, limit2, n, step, moved)
                     : DriftParticles(X.data() + c, Y.data() + c, VX.data() + c, VY.data() + c,
                                      AX.data() + c, AY.data() + c, n, step);
            if (left) {
                for (int k = c + 1; k <= c + n; ++k) {
                    if (X[k] < 0 || X[k] > BoxWidth || Y[k] < 0 || Y[k] > BoxHeight) {
                        departures[static_cast<std::size_t>(t)].push_back({k, VX[k], VY[k]});
                    }
                }
            }
            HalfKickParticles(VX.data() + c, VY.data() + c, AX.data() + c, AY.data() + c, n, dt);
        }
        far[static_cast<std::size_t>(t)] = moved;
    });
    // The particles that left move back and add to the flux, in their order, all the way
    // into the box however far they went (the list's cells need every position inside).
    Real fluxX = s.FluxX, fluxY = s.FluxY;
    for (std::vector<Departure>& part : departures) {
        for (Departure& d : part) {
            WrapDeparture(d, X[d.k], Y[d.k], fluxX, fluxY, BoxWidth, BoxHeight);
            if (!WrapRest(d, X[d.k], Y[d.k], fluxX, fluxY, BoxWidth, BoxHeight)) {
                ThrowOverflow(); // a position no longer finite: no cell holds it
            }
        }
    }
    s.FluxX = fluxX;
    s.FluxY = fluxY;
    const bool moved = std::find(far.begin(), far.begin() + parts, 1) != far.begin() + parts;
    if (list.UpdateMoved(X, Y, N, BoxWidth, BoxHeight, reach, s.Threads, moved) &&
        !list.EveryPair()) {
        PressureTerms terms;
        ListedForcePass(ListedPassOf(s, N, s.ParticleRadius), PotentialSum, terms,
                        KickRequest{true, dt, &KineticSum, &s.VirialSum},
                        list.ByCells() ? parts : 1);
        RecordPressureTerms(s, terms);
    } else {
        // No list serves: the pair loop over every pair, then the kick.
        ComputeAccelerationsAllPairs(s, N, s.ParticleRadius, PotentialSum);
        KickAndSums(X, Y, VX, VY, AX, AY, N, dt, KineticSum, s.VirialSum, s.GroupTermSums, parts);
    }
    return true;
}
