/*
 * Turns a run of list pairs into separations, then into force products, potential and virial.
 * BlockSeparations walks the rows so that one particle's position serves all its partners;
 * BlockQuantities folds those differences and computes from them. Entry q of each result belongs
 * to pair place + q. The flags are written only when it returns true, so a caller must not read
 * them after false.
 */
#include "engine/PairBlock.h"
#include "engine/TargetClones.h"

#include "engine/PairModel.h"

#include <algorithm>
#include <cmath>

void BlockSeparations(const NeighbourList& list, const Real* x, const Real* y, int place, int m,
                      int row, Real* __restrict dx, Real* __restrict dy) {
    const int* __restrict partners = list.Partners();
    for (int at = place; at < place + m; ++row) {
        // A row may run past the block: with place 1024, m 1024 and a row ending at 1500, this row
        // fills entries 0 to 475 and the next starts at 476.
        const int end = std::min(list.First(row + 1), place + m);
        if (end == at) {
            continue; // a particle without pairs here (most of a sparse system's)
        }
        const Real xi = x[row], yi = y[row];
        for (; at < end; ++at) {
            dx[at - place] = xi - x[partners[at]];
            dy[at - place] = yi - y[partners[at]];
        }
    }
}

namespace {

// The kernel of BlockQuantities, in vector registers (kept to this file: some compilers
// cannot call a function with clones from another file).
LJLAB_TARGET_CLONES bool Quantities(const Real* __restrict bdx, const Real* __restrict bdy, int m,
                                    int BoxWidth, int BoxHeight, Real ParticleRadius,
                                    Real* __restrict fxy, Real* __restrict uw,
                                    unsigned char* __restrict flag) {
    int flagged = 0;
#if !defined(__clang__)
#pragma GCC ivdep
#endif
    for (int q = 0; q < m; ++q) {
        Real dx = bdx[q], dy = bdy[q];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        const Real r = std::sqrt(dx * dx + dy * dy);
        Real f = 0, u = 0;
        // At r = 0 this gives values that are not finite, so the flag must be checked before they
        // are used.
        PairForceUnchecked(r, f, u);
        const bool inside = r < CutOffDistance;
        const Real fdx = f * dx, fdy = f * dy;
        fxy[2 * q] = inside ? fdx : 0.0;
        fxy[2 * q + 1] = inside ? fdy : 0.0;
        uw[2 * q] = inside ? u : 0.0;
        uw[2 * q + 1] = inside ? PairVirial(f, dx, dy) : 0.0;
        // r == 0 is tested separately because a radius of 0 makes r < ParticleRadius false there.
        flagged += ((r < ParticleRadius) | (r == 0)) ? 1 : 0;
    }
    if (flagged == 0) {
        return false;
    }
    // The distances again, by the same operations (most blocks never need them).
    for (int q = 0; q < m; ++q) {
        Real dx = bdx[q], dy = bdy[q];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        const Real r = std::sqrt(dx * dx + dy * dy);
        // Unflagged pairs get 0 here, which overwrites an earlier block's flags.
        flag[q] = static_cast<unsigned char>((r < ParticleRadius ? InsideCore : 0) |
                                             (r == 0 ? AtZero : 0));
    }
    return true;
}

} // namespace

bool BlockQuantities(const Real* dx, const Real* dy, int m, int BoxWidth, int BoxHeight,
                     Real ParticleRadius, Real* fxy, Real* uw, unsigned char* flag) {
    return Quantities(dx, dy, m, BoxWidth, BoxHeight, ParticleRadius, fxy, uw, flag);
}
