/*
 * Keeps the drawing in an off-screen image of the design size, which paintEvent copies to the
 * widget. The drawing methods paint over what is already there and ask for a repaint, so a new
 * picture starts with FillWhite, which also resets hasDrawing_.
 */
#include "widgets/ParticleView.h"

#include <QPaintEvent>
#include <QPainter>

ParticleView::ParticleView(QWidget* parent, int width, int height)
    : QWidget(parent), surface_(width, height, QImage::Format_RGB32) {
    setFixedSize(width, height);
    // paintEvent covers the whole exposed area, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fill(Qt::white);
}

void ParticleView::FillWhite() {
    surface_.fill(Qt::white);
    hasDrawing_ = false;
    update();
}

void ParticleView::DrawDiscs(const QPointF* centres, int count, QSizeF diameter, QColor colour) {
    QPainter painter(&surface_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(colour);
    const double w = surface_.width(), h = surface_.height();
    const double rx = diameter.width() / 2, ry = diameter.height() / 2;
    for (int k = 0; k < count; ++k) {
        const QPointF& c = centres[k];
        // The disc and its copies one view away wherever it reaches over an edge.
        for (const double dx : {-w, 0.0, w}) {
            for (const double dy : {-h, 0.0, h}) {
                const QPointF at = c + QPointF(dx, dy);
                // In a view 300 wide with rx = 5, a disc at x = 2 reaches over the left edge: its
                // copy at 302 is drawn too, since 302 - 5 <= 300, while the one at -298 is
                // skipped.
                if (at.x() + rx >= 0 && at.x() - rx <= w && at.y() + ry >= 0 && at.y() - ry <= h) {
                    painter.drawEllipse(at, rx - 0.5, ry - 0.5); // the outline inside
                }
            }
        }
    }
    hasDrawing_ = count > 0 || hasDrawing_;
    update();
}

void ParticleView::DrawPictures(const QImage& picture, const QPoint* positions, int count) {
    QPainter painter(&surface_);
    // Source mode replaces the pixels below instead of blending, so where pictures overlap the
    // later one wins.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int k = 0; k < count; ++k) {
        // Pictures wholly outside the view are skipped; far-away positions then never
        // reach the painter's coordinate arithmetic.
        const QPoint& p = positions[k];
        if (p.x() < surface_.width() && p.y() < surface_.height() &&
            qint64(p.x()) + picture.width() > 0 && qint64(p.y()) + picture.height() > 0) {
            painter.drawImage(p, picture);
        }
    }
    hasDrawing_ = count > 0 || hasDrawing_;
    update();
}

void ParticleView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // At design size only the exposed part is copied, pixel for pixel.
    if (size() == surface_.size()) {
        painter.drawImage(event->rect(), surface_, event->rect());
        return;
    }
    // Zoomed: the design's pixels enlarged to the widget.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), surface_);
}
