#pragma once

#include "engine/Real.h"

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
// moved it back along each axis (-1: it left across 0, +1: across the far side, 0: not).
struct Departure {
    int k;
    Real vx, vy;
    signed char wrapX = 0, wrapY = 0;
};

// PeriodicWrap of a departed particle at (x, y), noting which way it crossed.
inline void WrapDeparture(Departure& d, Real& x, Real& y, Real& FluxX, Real& FluxY, int BoxWidth,
                          int BoxHeight) {
    d.wrapX = static_cast<signed char>(x < 0 ? -1 : x > BoxWidth ? 1 : 0);
    d.wrapY = static_cast<signed char>(y < 0 ? -1 : y > BoxHeight ? 1 : 0);
    PeriodicWrap(x, y, FluxX, FluxY, d.vx, d.vy, BoxWidth, BoxHeight);
}
