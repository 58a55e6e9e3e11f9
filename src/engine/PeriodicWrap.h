#pragma once

#include "engine/ParticleArray.h"
#include "engine/Real.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// Brings a new position back into the box [0, BoxWidth] x [0, BoxHeight], correcting each
// axis at most once, and adds the velocity component of every crossing to the flux of
// that axis (positive when the particle leaves in the direction it moves).
inline void PeriodicWrap(Real& x, Real& y, Real& FluxX, Real& FluxY, Real vx, Real vy, int BoxWidth,
                         int BoxHeight) {
    if (x < 0) {
        x += BoxWidth;
        FluxX -= vx;
    }
    if (x > BoxWidth) {
        x -= BoxWidth;
        FluxX += vx;
    }
    if (y < 0) {
        y += BoxHeight;
        FluxY -= vy;
    }
    if (y > BoxHeight) {
        y -= BoxHeight;
        FluxY += vy;
    }
}

// A particle that left the box in a drift, with the velocity it left with, and how the wrap
// moved it back along each axis (-1: it left across 0, +1: across the far side, 0: not);
// moreX, moreY: the box lengths WrapRest moved it further, signed the same way.
struct Departure {
    int k;
    Real vx, vy;
    signed char wrapX = 0, wrapY = 0;
    Real moreX = 0, moreY = 0;
};

// PeriodicWrap of a departed particle at (x, y), noting which way it crossed.
inline void WrapDeparture(Departure& d, Real& x, Real& y, Real& FluxX, Real& FluxY, int BoxWidth,
                          int BoxHeight) {
    d.wrapX = static_cast<signed char>(x < 0 ? -1 : x > BoxWidth ? 1 : 0);
    d.wrapY = static_cast<signed char>(y < 0 ? -1 : y > BoxHeight ? 1 : 0);
    PeriodicWrap(x, y, FluxX, FluxY, d.vx, d.vy, BoxWidth, BoxHeight);
}

// x brought into [0, L] by whole box lengths, however far it lies (one exact remainder): a
// position inside, 0 and L included, comes back bit for bit; a non-finite one gives 0.
inline Real IntoBox(Real x, Real L) {
    if (x >= 0 && x <= L) {
        return x;
    }
    // fmod is exact (x - L floor(x / L) rounds, far from the box, to a point outside it).
    Real w = std::fmod(x, L);
    if (w < 0) {
        w += L; // may round up to L, which is inside
    }
    return w >= 0 && w <= L ? w + 0.0 : 0; // + 0.0: -0 becomes 0
}

// The cell, of `cells` along a side of length L, that holds the fully wrapped copy of x:
// never outside 0 .. cells - 1, wherever x lies.
inline int CellAlong(Real x, Real L, int cells) {
    const int c = std::min(static_cast<int>(IntoBox(x, L) * cells / L), cells - 1);
    assert(c >= 0 && c < cells);
    return c;
}

// Whether a system of N particles wraps a particle still outside after PeriodicWrap the rest
// of the way: those larger than the window's, whose cells and lists need every position in
// the box (the window's systems keep the one correction an axis).
inline bool WrapsFully(int N) {
    return N > MaxParticles;
}

// Brings a departed particle that PeriodicWrap left outside the box the rest of the way in by
// whole box lengths, adding its velocity to the flux once for every further edge it crossed
// (and noting them in d.moreX, d.moreY); false when its position is not finite.
inline bool WrapRest(Departure& d, Real& x, Real& y, Real& FluxX, Real& FluxY, int BoxWidth,
                     int BoxHeight) {
    if (!(std::isfinite(x) && std::isfinite(y))) {
        return false;
    }
    const auto rest = [](Real& p, Real& flux, Real& more, Real v, Real L) {
        if (p >= 0 && p <= L) {
            return;
        }
        const Real inside = IntoBox(p, L);
        const Real crossings = std::round(std::fabs(p - inside) / L);
        more = p < 0 ? -crossings : crossings;
        flux += more * v;
        p = inside;
    };
    rest(x, FluxX, d.moreX, d.vx, BoxWidth);
    rest(y, FluxY, d.moreY, d.vy, BoxHeight);
    return true;
}
