#pragma once

#include "engine/Real.h"

// How a list's builds tell near pairs in single precision (twice as many to a vector
// register): the fold into the nearest image, and a bound widened by more than the rounding.

// Folds a single-precision separation component into the nearest image, as MinimumImage
// does in double precision.
inline float FoldNear(float d, float length) {
    const float down = d > length / 2 ? length : 0.0f;
    const float up = d < -length / 2 ? length : 0.0f;
    return (d - down) + up;
}

// The single-precision bound that marks every pair closer than `width` in double precision:
// positions, differences and folds in a box of side up to `side` are off by less than
// 1e-6 * side each way in single precision; extra pairs cost little, missing ones would
// change results.
inline float NearBound(Real width, int side) {
    const Real widened = width * (1 + 1e-6) + 1e-6 * side;
    return static_cast<float>(widened * widened * (1 + 1e-6));
}
