/*
 * Shifts a position outside the box by one box length per axis.
 */
#include "engine/PeriodicWrap.h"

void PeriodicWrap(Real& x, Real& y, Real& FluxX, Real& FluxY, Real vx, Real vy, int BoxWidth,
                  int BoxHeight) {
    if (x < 0) {
        x += BoxWidth;
        // Leaving across 0 with vx = -2 raises the flux by 2.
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
