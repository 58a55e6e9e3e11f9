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
