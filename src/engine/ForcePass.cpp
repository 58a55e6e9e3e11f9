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

void RecordPressureTerms(const PressureTerms& terms) {
    SimulationState& s = State;
    s.StepPairVirial = terms.pairVirial;
    s.StepCollision = terms.collision;
    s.PairVirialSum += terms.pairVirial;
    s.CollisionSum += terms.collision;
    s.ExchangeCount += terms.exchanges;
}

void ComputeAccelerationsAllPairs(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                                  ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                                  int ParticleCount, int BoxWidth, int BoxHeight,
                                  Real ParticleRadius, Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount, X);
    const int N = ParticleCount;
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
    RecordPressureTerms(terms);
}

namespace {

// Updates the state's list for a force pass; false where no list can serve.
bool ListServes(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth, int BoxHeight,
                Real ParticleRadius) {
    // Beyond both the cut-off and the hard core a pair does nothing.
    const Real reach = std::max(CutOffDistance, ParticleRadius);
    return reach < std::numeric_limits<Real>::infinity() &&
           State.Neighbours.Update(X, Y, N, BoxWidth, BoxHeight, reach, State.Threads);
}

// The parts a listed pass over N particles runs in.
int PassParts(int N) {
    return State.Neighbours.ByCells() ? ThreadsFor(N, State.Threads) : 1;
}

} // namespace

void ComputeAccelerations(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                          ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount, X);
    const int N = ParticleCount;
    if (!ListServes(X, Y, N, BoxWidth, BoxHeight, ParticleRadius)) {
        ComputeAccelerationsAllPairs(X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight, ParticleRadius,
                                     PotentialSum);
        return;
    }
    PressureTerms terms;
    if (GathersFor(N, State.Threads)) {
        GatherForcePass(State.Neighbours, X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight,
                        ParticleRadius, PotentialSum, terms);
    } else {
        ListedForcePass(State.Neighbours, X, Y, AX, AY, VX, VY, N, BoxWidth, BoxHeight,
                        ParticleRadius, PotentialSum, terms, KickRequest{}, PassParts(N));
    }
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
