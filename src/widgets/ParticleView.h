#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

// The particle view: a bitmap drawing surface of the widget's size that keeps what is
// drawn on it until it is cleared. Repaints are coalesced by the event loop.
class ParticleView : public QWidget {
  public:
    explicit ParticleView(QWidget* parent, int width, int height);

    // Fills the whole surface with white.
    void FillWhite();
    // Copies `picture` opaquely with its top-left corner at each position, in order, cut
    // off at the edges.
    void DrawPictures(const QImage& picture, const QPoint* positions, int count);
    // Draws a disc of the given pixel diameters centred at each position, in order, with
    // its periodic copies where it crosses an edge (the box repeats beyond the view).
    void DrawDiscs(const QPointF* centres, int count, QSizeF diameter, QColor colour);

    // "Draw Particles to Scale": discs of the particles' size instead of the picture.
    void SetToScale(bool toScale) { toScale_ = toScale; }
    bool ToScale() const { return toScale_; }
    // True when particles were drawn since the surface was last whitened.
    bool HasDrawing() const { return hasDrawing_; }

    // Where the particle picture is looked for, in order; an empty entry is the working
    // directory at the time of drawing (the only place until set).
    void SetPictureFolders(const QStringList& folders) { pictureFolders_ = folders; }
    const QStringList& PictureFolders() const { return pictureFolders_; }

    const QImage& Surface() const { return surface_; }
    // The drawing surface's size: the view's size in the design, whatever the zoom shows.
    int SurfaceWidth() const { return surface_.width(); }
    int SurfaceHeight() const { return surface_.height(); }
    QRgb PixelAt(int x, int y) const { return surface_.pixel(x, y); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage surface_;
    bool toScale_ = false;
    bool hasDrawing_ = false;
    QStringList pictureFolders_{QString()};
};
