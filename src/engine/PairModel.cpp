/*
 * Computes the pair force factor and potential from powers of 1 / r, and folds a separation into
 * the nearest periodic image.
 */
#include "engine/PairModel.h"

#include "engine/ArithmeticFault.h"

#include <cmath>

void PairForce(Real r, Real& f, Real& u) {
    if (r == 0) {
        ThrowDivisionByZero();
    }
    const double ri = 1.0 / r;
    const double ri3 = ri * ri * ri;
    const double r6i = ri3 * ri3;
    f = 24.0 * ri * r6i * (2.0 * r6i - 1.0) * ri;
    u = 4.0 * r6i * (r6i - 1.0);
}

namespace {
void FoldComponent(Real& d, int length) {
    const Real L = length;
    // The comparison is strict: with length 10, d = 6 becomes -4 but d = 5 stays.
    if (std::fabs(d) > L / 2) {
        if (d > 0) {
            d -= L;
        } else if (d < 0) {
            d += L;
        }
    }
}
} // namespace

void MinimumImage(Real& dx, Real& dy, int BoxWidth, int BoxHeight) {
    FoldComponent(dx, BoxWidth);
    FoldComponent(dy, BoxHeight);
}
