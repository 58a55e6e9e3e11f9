#pragma once

#include "engine/Real.h"

// Brings a new position back into the box [0, BoxWidth] x [0, BoxHeight], correcting each
// axis at most once, and adds the velocity component of every crossing to the flux of
// that axis (positive when the particle leaves in the direction it moves).
void PeriodicWrap(Real& x, Real& y, Real& FluxX, Real& FluxY, Real vx, Real vy, int BoxWidth,
                  int BoxHeight);
