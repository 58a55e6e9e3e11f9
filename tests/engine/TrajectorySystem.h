#pragma once

#include "engine/ForcePass.h"
#include "engine/SimulationState.h"
#include "engine/VerletStep.h"

#include <cmath>
#include <cstring>

// One trajectory's particles and sums, stepped with a chosen force pass and compared bit
// for bit with another.
struct System {
    ParticleArray X, Y, VX, VY, AX, AY;
    Real Virial = 0, FluxX = 0, FluxY = 0, Potential = 0, Kinetic = 0, Time = 0;
    Real PairVirial = 0, Collision = 0; // each force pass's pressure terms, summed

    // Room for n particles in every array.
    void Grow(int n) {
        for (ParticleArray* a : {&X, &Y, &VX, &VY, &AX, &AY}) {
            a->Grow(n);
        }
    }
    void Step(ForcePassFunction pass, int n, int width, int height, Real dt) {
        VerletStepWith(pass, X, Y, VX, VY, AX, AY, n, width, height, dt, dt * dt, Virial, FluxX,
                       FluxY, Potential, Kinetic, Time);
        PairVirial += State.StepPairVirial;
        Collision += State.StepCollision;
    }
    // Bit for bit, not merely ==: a -0 against a +0 counts as a difference.
    bool SameBits(const System& o) const {
        const auto same = [](const ParticleArray& a, const ParticleArray& b) {
            return a.Capacity() == b.Capacity() &&
                   std::memcmp(a.data(), b.data(), sizeof(Real) * a.Capacity()) == 0;
        };
        const Real mine[] = {Virial, FluxX, FluxY, Potential, Kinetic, Time, Collision, PairVirial};
        const Real theirs[] = {o.Virial,  o.FluxX, o.FluxY,     o.Potential,
                               o.Kinetic, o.Time,  o.Collision, o.PairVirial};
        return same(X, o.X) && same(Y, o.Y) && same(VX, o.VX) && same(VY, o.VY) && same(AX, o.AX) &&
               same(AY, o.AY) && std::memcmp(mine, theirs, sizeof mine) == 0;
    }
};
