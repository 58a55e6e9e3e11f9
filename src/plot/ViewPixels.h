#pragma once

#include "engine/ParticleArray.h"

#include <array>

// Where the particle view draws particles 1..count: pixel = trunc(coordinate * view side /
// box side), every face the same. Throws ArithmeticFault for a zero box side or a pixel
// outside the integer range (and a count beyond the arrays' capacity).
struct ViewPixel {
    int x = 0;
    int y = 0;
};
std::array<ViewPixel, MaxParticles> ParticlePixels(const ParticleArray& X, const ParticleArray& Y,
                                                   int count, int boxWidth, int boxHeight,
                                                   int viewWidth, int viewHeight);
