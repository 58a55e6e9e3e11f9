#pragma once

#include "engine/ForcePass.h"
#include "engine/SimulationState.h"
#include "engine/VerletStep.h"

#include <cmath>
#include <cstring>

// One trajectory: a system of its own (particles, box, hard core, threads, neighbour list and
// the sums of its steps), stepped with a chosen force pass and compared bit for bit with
// another.
struct System : SimulationState {
    // Room for n particles in every array.
    void Grow(int n) { GrowParticleArrays(*this, n); }
    void Step(ForcePassFunction pass, int n, int width, int height, Real dt) {
        BoxWidth = width;
        BoxHeight = height;
        TimeStep = dt;
        TimeStepSquared = dt * dt;
        VerletStepWith(pass, *this, n, PotentialSum, KineticSum);
    }
    // Bit for bit, not merely ==: a -0 against a +0 counts as a difference.
    bool SameBits(const System& o) const {
        const auto same = [](const ParticleArray& a, const ParticleArray& b) {
            return a.Capacity() == b.Capacity() &&
                   std::memcmp(a.data(), b.data(), sizeof(Real) * a.Capacity()) == 0;
        };
        const Real mine[] = {VirialSum,  FluxX, FluxY,        PotentialSum,
                             KineticSum, Time,  CollisionSum, PairVirialSum};
        const Real theirs[] = {o.VirialSum,  o.FluxX, o.FluxY,        o.PotentialSum,
                               o.KineticSum, o.Time,  o.CollisionSum, o.PairVirialSum};
        return same(X, o.X) && same(Y, o.Y) && same(VX, o.VX) && same(VY, o.VY) && same(AX, o.AX) &&
               same(AY, o.AY) && std::memcmp(mine, theirs, sizeof mine) == 0;
    }
};
