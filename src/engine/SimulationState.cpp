/*
 * Checks particle counts against a capacity, makes room in a system's particle arrays and restarts
 * the sums of a run.
 */
#include "engine/SimulationState.h"

#include <stdexcept>
#include <string>

namespace {
[[noreturn]] void RefuseCount(int particleCount, int capacity) {
    throw std::out_of_range("particle count " + std::to_string(particleCount) +
                            " exceeds the capacity of " + std::to_string(capacity));
}
} // namespace

void RequireCountWithinCapacity(int particleCount) {
    // A count equal to the capacity passes: 250 is accepted, 251 throws.
    if (particleCount > MaxParticles) {
        RefuseCount(particleCount, MaxParticles);
    }
}

void RequireCountWithinCapacity(int particleCount, const ParticleArray& array) {
    if (particleCount > array.Capacity()) {
        RefuseCount(particleCount, array.Capacity());
    }
}

void GrowParticleArrays(SimulationState& s, int n) {
    // All ten grow together, so an index up to n is valid in each of them.
    for (ParticleArray* a :
         {&s.X, &s.Y, &s.VX, &s.VY, &s.AX, &s.AY, &s.X0, &s.Y0, &s.VX0, &s.VY0}) {
        a->Grow(n);
    }
}

void ZeroRunSums(SimulationState& s) {
    s.PotentialSum = s.KineticSum = s.FluxX = s.FluxY = s.VirialSum = 0;
    ZeroPressureSums(s);
    s.SumDisplacementSq = s.SumVelocityCorrelation = 0;
}

// StepPairVirial and StepCollision, the last force pass's own values, are left as they are.
void ZeroPressureSums(SimulationState& s) {
    s.PairVirialSum = 0;
    s.CollisionSum = 0;
    s.ExchangeCount = 0;
    s.PressureSteps.Clear();
    s.EnergySteps.Clear();
}
