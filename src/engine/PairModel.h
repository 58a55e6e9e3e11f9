#pragma once

#include "engine/ArithmeticFault.h"
#include "engine/Real.h"

#include <cmath>

// The cut-off distance of the pair interaction.
inline constexpr Real CutOffDistance = 2.0;

// Lennard-Jones force factor f (force on the first particle is f * (dx, dy)) and pair
// potential u at centre distance r. r = 0 is reported as a division by zero.
// Inline: it runs inside the pair loop.
inline void PairForce(Real r, Real& f, Real& u) {
    if (r == 0) {
        ThrowDivisionByZero();
    }
    const double ri = 1.0 / r;
    const double ri3 = ri * ri * ri;
    const double r6i = ri3 * ri3;
    f = 24.0 * ri * r6i * (2.0 * r6i - 1.0) * ri;
    u = 4.0 * r6i * (r6i - 1.0);
}

namespace detail {
inline void FoldComponent(Real& d, int length) {
    const Real L = length;
    if (std::fabs(d) > L / 2) {
        if (d > 0) {
            d -= L;
        } else if (d < 0) {
            d += L;
        }
    }
}
} // namespace detail

// Folds a separation into the nearest periodic image, once per component; a component of
// exactly half the box length is left as it is.
inline void MinimumImage(Real& dx, Real& dy, int BoxWidth, int BoxHeight) {
    detail::FoldComponent(dx, BoxWidth);
    detail::FoldComponent(dy, BoxHeight);
}
