#include "widgets/DrawParticles.h"

#include "engine/ArithmeticFault.h"
#include "widgets/BallPicture.h"
#include "widgets/ParticleView.h"

#include <array>

void DrawParticles(ParticleView& view, const ParticleArray& X, const ParticleArray& Y,
                   int ParticleCount, int BoxWidth, int BoxHeight, int ViewWidth, int ViewHeight) {
    RequireCountWithinCapacity(ParticleCount);
    const QImage picture = LoadBallPicture(view.PictureFolders());
    // All pixels first, so that a fault leaves the view as it was.
    std::array<QPoint, MaxParticles> pixels{};
    for (int k = 1; k <= ParticleCount; ++k) {
        pixels[k - 1] = QPoint(TruncToInt(CheckedDivide(X[k] * ViewWidth, BoxWidth)),
                               TruncToInt(CheckedDivide(Y[k] * ViewHeight, BoxHeight)));
    }
    view.DrawPictures(picture, pixels.data(), ParticleCount < 0 ? 0 : ParticleCount);
}
