#pragma once

#include "engine/ForcePassScratch.h"
#include "engine/NeighbourList.h"
#include "engine/ParticleArray.h"

// What a force pass sums besides the potential: the pair virial, the exchanges' impulse
// term and their number.
struct PressureTerms {
    Real pairVirial = 0;
    Real collision = 0;
    long long exchanges = 0;
    // The potential of the exchanged pairs (which get none in the step's sum), for the
    // energy watch only, in pair order.
    Real exchangedPotential = 0;
};

// The second half-kick of velocity Verlet and the step's kinetic and virial sums, which a
// pass over a large system does for each particle as soon as its acceleration is complete.
struct KickRequest {
    bool apply = false;
    Real dt = 0;
    Real* kinetic = nullptr;
    Real* virial = nullptr;
};

// What a force pass over a neighbour list works on: the list (made for these positions) and
// the passes' scratch kept beside it; the particles, whose accelerations it writes (and
// velocities, where pairs exchange); the box and the hard core.
struct ListedPassSystem {
    const NeighbourList& list;
    ForcePassScratch& scratch;
    const ParticleArray& X;
    const ParticleArray& Y;
    ParticleArray& AX;
    ParticleArray& AY;
    ParticleArray& VX;
    ParticleArray& VY;
    int N;
    int BoxWidth;
    int BoxHeight;
    Real ParticleRadius;
};

// The force pass over the pairs of the system's list, in `parts` parts on threads of their
// own (parts > 1 needs a list built from cells and whole sum groups per part): the pair
// loop's accelerations, exchanges and sums, in the sum order of SumOrder.h for the potential
// and kinetic and virial sums, by rows for the pair virial. A pair at distance 0 that takes a
// force is a division by zero. Each particle's sums in the scratch are set back to 0 as they
// are read, so a pass that ends leaves them ready for the next (ListedPassScratch::sumsZero).
void ListedForcePass(const ListedPassSystem& system, Real& PotentialSum, PressureTerms& terms,
                     const KickRequest& kick, int parts);
