#pragma once

#include "engine/ArithmeticFault.h"
#include "engine/ParticleArray.h"
#include "engine/Real.h"

#include <cmath>
#include <utility>

// The cut-off distance of the pair interaction.
inline constexpr Real CutOffDistance = 2.0;

// Lennard-Jones force factor f (force on the first particle is f * (dx, dy)) and pair
// potential u at centre distance r. r = 0 is reported as a division by zero.
// Inline: it runs inside the pair loop.
inline void PairForce(Real r, Real& f, Real& u);

// The arithmetic of PairForce without the check of r, for loops that check r themselves.
inline void PairForceUnchecked(Real r, Real& f, Real& u) {
    const double ri = 1.0 / r;
    const double ri3 = ri * ri * ri;
    const double r6i = ri3 * ri3;
    f = 24.0 * ri * r6i * (2.0 * r6i - 1.0) * ri;
    u = 4.0 * r6i * (r6i - 1.0);
}

inline void PairForce(Real r, Real& f, Real& u) {
    if (r == 0) {
        ThrowDivisionByZero();
    }
    PairForceUnchecked(r, f, u);
}

// A pair's virial r . F: the separation (dx, dy) times the force f * (dx, dy) on the first
// particle, as the pressure's pair sum takes it.
inline Real PairVirial(Real f, Real dx, Real dy) {
    return f * (dx * dx + dy * dy);
}

// The hard-core rule for a pair (i, j) inside the radius at separation (dx, dy) (position of
// i minus that of j), velocities indexed from 1: s = (v_i - v_j) . (dx, dy); when the pair
// approaches (s < 0) the two swap velocities and it returns true. Every pass decides it so.
inline bool ExchangeIfApproaching(Real* vx, Real* vy, int i, int j, Real dx, Real dy, Real& s) {
    s = (vx[i] - vx[j]) * dx + (vy[i] - vy[j]) * dy;
    if (!(s < 0)) {
        return false;
    }
    std::swap(vx[i], vx[j]);
    std::swap(vy[i], vy[j]);
    return true;
}

namespace detail {
// Written as selects of constants, so that loops over many separations can run it in
// vector registers. Adding or subtracting a zero changes no difference of two positions
// (such a difference is never -0), so the result is that of folding with branches.
inline void FoldComponent(Real& d, int length) {
    const Real L = length;
    const Real half = L / 2;
    const Real down = d > half ? L : 0.0;
    const Real up = d < -half ? L : 0.0;
    d = (d - down) + up;
}
} // namespace detail

// Folds a separation into the nearest periodic image, once per component; a component of
// exactly half the box length is left as it is.
inline void MinimumImage(Real& dx, Real& dy, int BoxWidth, int BoxHeight) {
    detail::FoldComponent(dx, BoxWidth);
    detail::FoldComponent(dy, BoxHeight);
}

// The separation of particles i and j (position of i minus position of j), folded to the
// nearest image, and its length, as every pair loop takes them.
inline Real PairSeparation(const ParticleArray& X, const ParticleArray& Y, int i, int j,
                           int BoxWidth, int BoxHeight, Real& dx, Real& dy) {
    dx = X[i] - X[j];
    dy = Y[i] - Y[j];
    MinimumImage(dx, dy, BoxWidth, BoxHeight);
    return std::sqrt(dx * dx + dy * dy);
}

// The pair potential at separation (dx, dy), 0 beyond the cut-off or at r = 0 (where no
// force pass could have used it): what an exchanged pair leaves out of a step's energy.
inline Real PairPotentialAt(Real dx, Real dy) {
    const Real r = std::sqrt(dx * dx + dy * dy);
    if (!(r < CutOffDistance) || r == 0) {
        return 0;
    }
    Real f = 0, u = 0;
    PairForceUnchecked(r, f, u);
    return u;
}

// Adds the pair potential of particles i and j to `potential` when they are closer than the
// cut-off, as a configuration's energy sums it.
inline void AddPairPotential(const ParticleArray& X, const ParticleArray& Y, int i, int j,
                             int BoxWidth, int BoxHeight, Real& potential) {
    Real dx = 0, dy = 0;
    const Real r = PairSeparation(X, Y, i, j, BoxWidth, BoxHeight, dx, dy);
    if (r < CutOffDistance) {
        Real f = 0;
        Real u = 0;
        PairForce(r, f, u);
        potential += u;
    }
}
