#pragma once

#include "engine/ParticleArray.h"

class ParticleView;

// Draws one copy of "ball.bmp" (read afresh from the view's picture folders, the working
// directory first) at each particle's pixel (measure/ViewPixels), its top-left corner on the
// particle. Throws PictureError for a bad file and ArithmeticFault for a zero box side or a pixel
// outside the integer range; nothing is drawn then. When the view draws to scale, each particle is
// a disc of diameter 1 in box units, centred, in the picture's colour (the picture is still read,
// so a bad file fails the same way).
void DrawParticles(ParticleView& view, const ParticleArray& X, const ParticleArray& Y,
                   int ParticleCount, int BoxWidth, int BoxHeight, int ViewWidth, int ViewHeight);
