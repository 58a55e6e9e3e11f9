#include "engine/ForcePass.h"

#include "engine/GatherPass.h"
#include "engine/ListedPass.h"
#include "engine/NeighbourList.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"
#include "engine/SumOrder.h"
#include "engine/Threads.h"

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

// One pair (i, j) of the pair loop: an approaching pair closer than the hard core swaps
// velocities, adds its impulse term and gets no force; otherwise a pair inside the cut-off
// adds its force to both particles, its potential and its virial to the given sums.
inline void PairStep(int i, int j, const ParticleArray& X, const ParticleArray& Y,
                     ParticleArray& AX, ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                     int BoxWidth, int BoxHeight, Real ParticleRadius, Real& potential,
                     Real& pairVirial, PressureTerms& terms) {
    Real dx = 0, dy = 0;
    const Real r = PairSeparation(X, Y, i, j, BoxWidth, BoxHeight, dx, dy);
    if (r < ParticleRadius) {
        Real s = 0;
        if (ExchangeIfApproaching(VX.Base(), VY.Base(), i, j, dx, dy, s)) {
            terms.collision -= s;
            ++terms.exchanges;
            terms.exchangedPotential += PairPotentialAt(dx, dy);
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
        potential += u;
        pairVirial += PairVirial(f, dx, dy);
    }
}

} // namespace

ListedPassSystem ListedPassOf(SimulationState& s, int N, Real ParticleRadius) {
    return ListedPassSystem{s.Neighbours, s.PassScratch, s.X,  s.Y, s.AX,
                            s.AY,         s.VX,          s.VY, N,   s.BoxWidth,
                            s.BoxHeight,  ParticleRadius};
}

void RecordPressureTerms(SimulationState& s, const PressureTerms& terms) {
    s.StepPairVirial = terms.pairVirial;
    s.StepCollision = terms.collision;
    s.PairVirialSum += terms.pairVirial;
    s.CollisionSum += terms.collision;
    s.ExchangeCount += terms.exchanges;
    s.StepExchangedPotential = terms.exchangedPotential;
}

void ComputeAccelerationsAllPairs(SimulationState& s, int N, Real ParticleRadius,
                                  Real& PotentialSum) {
    RequireCountWithinCapacity(N, s.X);
    const ParticleArray &X = s.X, &Y = s.Y;
    ParticleArray &AX = s.AX, &AY = s.AY, &VX = s.VX, &VY = s.VY;
    const int BoxWidth = s.BoxWidth, BoxHeight = s.BoxHeight;
    const bool grouped = SumsByGroups(N);
    ZeroAccelerations(AX, AY, N);
    PressureTerms terms;
    // The sums by rows and groups (SumOrder.h); up to the window's capacity the potential
    // is one chain in pair order.
    Real groupU = 0, groupW = 0;
    for (int i = 1; i <= N; ++i) {
        Real rowU = 0, rowW = 0;
        for (int j = i + 1; j <= N; ++j) {
            PairStep(i, j, X, Y, AX, AY, VX, VY, BoxWidth, BoxHeight, ParticleRadius,
                     grouped ? rowU : PotentialSum, rowW, terms);
        }
        groupU += rowU;
        groupW += rowW;
        if (i % SumGroup == 0 || i == N) {
            if (grouped) {
                PotentialSum += groupU;
            }
            terms.pairVirial += groupW;
            groupU = groupW = 0;
        }
    }
    RecordPressureTerms(s, terms);
}

namespace {

// Updates the list for a force pass; false where no list can serve.
bool ListServes(NeighbourList& list, const ParticleArray& X, const ParticleArray& Y, int N,
                int BoxWidth, int BoxHeight, Real ParticleRadius, int threads) {
    // Beyond both the cut-off and the hard core a pair does nothing.
    const Real reach = std::max(CutOffDistance, ParticleRadius);
    return reach < std::numeric_limits<Real>::infinity() &&
           list.Update(X, Y, N, BoxWidth, BoxHeight, reach, threads);
}

} // namespace

void ComputeAccelerations(SimulationState& s, int N, Real ParticleRadius, Real& PotentialSum) {
    RequireCountWithinCapacity(N, s.X);
    NeighbourList& list = s.Neighbours;
    if (!ListServes(list, s.X, s.Y, N, s.BoxWidth, s.BoxHeight, ParticleRadius, s.Threads)) {
        ComputeAccelerationsAllPairs(s, N, ParticleRadius, PotentialSum);
        return;
    }
    PressureTerms terms;
    const ListedPassSystem system = ListedPassOf(s, N, ParticleRadius);
    if (GathersFor(N, s.Threads)) {
        GatherForcePass(system, PotentialSum, terms);
    } else {
        // A list built from cells runs in parts on threads of their own.
        const int parts = list.ByCells() ? ThreadsFor(N, s.Threads) : 1;
        ListedForcePass(system, PotentialSum, terms, KickRequest{}, parts);
    }
    RecordPressureTerms(s, terms);
}

Real ListedPotential(NeighbourList& list, const ParticleArray& X, const ParticleArray& Y, int N,
                     int BoxWidth, int BoxHeight, Real ParticleRadius, int threads) {
    // The force pass's reach, so that the pass after a configuration finds its list built.
    if (!ListServes(list, X, Y, N, BoxWidth, BoxHeight, ParticleRadius, threads)) {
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
