/*
 * Scales particle coordinates from the box to the view and truncates them to pixels, checking the
 * count before any array is indexed.
 */
#include "plot/ViewPixels.h"

#include "engine/ArithmeticFault.h"

std::array<ViewPixel, MaxParticles> ParticlePixels(const ParticleArray& X, const ParticleArray& Y,
                                                   int count, int boxWidth, int boxHeight,
                                                   int viewWidth, int viewHeight) {
    RequireCountWithinCapacity(count);
    std::array<ViewPixel, MaxParticles> pixels{};
    // Particle k is read at index k but stored at k - 1; entries from count on stay (0, 0).
    for (int k = 1; k <= count; ++k) {
        pixels[k - 1] = {TruncToInt(CheckedDivide(X[k] * viewWidth, boxWidth)),
                         TruncToInt(CheckedDivide(Y[k] * viewHeight, boxHeight))};
    }
    return pixels;
}
