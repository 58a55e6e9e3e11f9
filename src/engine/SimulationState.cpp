/*
 * Guards particle counts against array capacity, copies and moves the paired particle arrays, and
 * resets a run's accumulators. Both count checks end in one throwing helper, and the copy and move
 * constructors build an empty object first, then assign to it.
 */
#include "engine/SimulationState.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {
[[noreturn]] void RefuseCount(int particleCount, int capacity) {
    throw std::out_of_range("particle count " + std::to_string(particleCount) +
                            " exceeds the capacity of " + std::to_string(capacity));
}
} // namespace

// Only the upper end is checked: a count equal to MaxParticles passes, as do zero and negative
// ones.
void RequireCountWithinCapacity(int particleCount) {
    if (particleCount > MaxParticles) {
        RefuseCount(particleCount, MaxParticles);
    }
}

void RequireCountWithinCapacity(int particleCount, const ParticleArray& array) {
    if (particleCount > array.Capacity()) {
        RefuseCount(particleCount, array.Capacity());
    }
}

ParticleAxes::ParticleAxes(const ParticleAxes& other) : ParticleAxes() {
    *this = other;
}

// A move may allocate (out of a pair, or a fresh block), so it may throw.

// NOLINTNEXTLINE(performance-noexcept-move-constructor)
ParticleAxes::ParticleAxes(ParticleAxes&& other) : ParticleAxes() {
    *this = std::move(other);
}

ParticleAxes& ParticleAxes::operator=(const ParticleAxes& other) {
    // The AxisPair members are left out, since each object's pairs are tied to its own arrays.
    X = other.X, Y = other.Y, VX = other.VX, VY = other.VY, AX = other.AX, AY = other.AY;
    X0 = other.X0, Y0 = other.Y0, VX0 = other.VX0, VY0 = other.VY0;
    return *this;
}

// Swapping leaves the source holding this object's former blocks, so nothing is copied element by
// element.
ParticleAxes& ParticleAxes::operator=(ParticleAxes&& other) noexcept {
    positions_.Swap(other.positions_);
    velocities_.Swap(other.velocities_);
    accelerations_.Swap(other.accelerations_);
    startPositions_.Swap(other.startPositions_);
    startVelocities_.Swap(other.startVelocities_);
    return *this;
}

void GrowParticleArrays(SimulationState& s, int n) {
    for (ParticleArray* a :
         {&s.X, &s.Y, &s.VX, &s.VY, &s.AX, &s.AY, &s.X0, &s.Y0, &s.VX0, &s.VY0}) {
        a->Grow(n);
    }
}

void ZeroRunSums(SimulationState& s) {
    s.PotentialSum = s.KineticSum = s.FluxX = s.FluxY = s.VirialSum = 0;
    ZeroPressureSums(s);
    s.SumDisplacementSq = s.SumVelocityCorrelation = 0;
    s.PressureTrajectory.Clear();
    s.TrajectoryFromLattice = false;
    s.RunStartTrajectoryStep = 0;
}

void ZeroPressureSums(SimulationState& s) {
    s.PairVirialSum = 0;
    s.CollisionSum = 0;
    s.ExchangeCount = 0;
    // An empty PressureSteps also makes the next StepSystem record RunFirstEnergy anew.
    s.PressureSteps.Clear();
    s.EnergySteps.Clear();
}
