/*
 * Scales the view to the particle count: 64 particles at density 0.25 in a 256 x 64 view give q =
 * 1/16, 4 rows and a 32 x 8 box.
 */
#include "engine/BoxGeometry.h"

#include "engine/ArithmeticFault.h"

void ComputeBoxGeometry(int ParticleCount, Real Density, int ViewWidth, int ViewHeight,
                        int& RowCount, int& BoxWidth, int& BoxHeight) {
    // Widened first, as the product can exceed an int.
    const long long viewArea = static_cast<long long>(ViewWidth) * ViewHeight;
    const Real q = CheckedSqrt(CheckedDivide(ParticleCount, static_cast<double>(viewArea)));
    RowCount = TruncToInt(q * ViewHeight);
    BoxWidth = TruncToInt(CheckedDivide(q * ViewWidth, CheckedSqrt(Density)));
    BoxHeight = TruncToInt(CheckedDivide(q * ViewHeight, CheckedSqrt(Density)));
}
