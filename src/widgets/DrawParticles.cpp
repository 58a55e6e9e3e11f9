#include "widgets/DrawParticles.h"

#include "engine/ArithmeticFault.h"
#include "plot/ViewPixels.h"
#include "widgets/BallPicture.h"
#include "widgets/ParticleView.h"

#include <array>

void DrawParticles(ParticleView& view, const ParticleArray& X, const ParticleArray& Y,
                   int ParticleCount, int BoxWidth, int BoxHeight, int ViewWidth, int ViewHeight) {
    RequireCountWithinCapacity(ParticleCount);
    const QImage picture = LoadBallPicture(view.PictureFolders());
    // All pixels first, so that a fault leaves the view as it was.
    const std::array<ViewPixel, MaxParticles> places =
        ParticlePixels(X, Y, ParticleCount, BoxWidth, BoxHeight, ViewWidth, ViewHeight);
    const int count = ParticleCount < 0 ? 0 : ParticleCount;
    if (!view.ToScale()) {
        std::array<QPoint, MaxParticles> pixels{};
        for (int k = 0; k < count; ++k) {
            pixels[k] = QPoint(places[k].x, places[k].y);
        }
        view.DrawPictures(picture, pixels.data(), count);
        return;
    }
    // To scale: a disc of diameter 1 (the particle size sigma) centred on each particle, in
    // the picture's own colour.
    std::array<QPointF, MaxParticles> centres{};
    for (int k = 1; k <= count; ++k) {
        centres[k - 1] = QPointF(X[k] * ViewWidth / BoxWidth, Y[k] * ViewHeight / BoxHeight);
    }
    const QColor colour = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    view.DrawDiscs(centres.data(), count,
                   QSizeF(double(ViewWidth) / BoxWidth, double(ViewHeight) / BoxHeight), colour);
}
