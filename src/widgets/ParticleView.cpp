#include "widgets/ParticleView.h"

#include <QPaintEvent>
#include <QPainter>

ParticleView::ParticleView(QWidget* parent, int width, int height)
    : QWidget(parent), surface_(width, height, QImage::Format_RGB32) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fill(Qt::white);
}

void ParticleView::FillWhite() {
    surface_.fill(Qt::white);
    update();
}

void ParticleView::DrawPictures(const QImage& picture, const QPoint* positions, int count) {
    QPainter painter(&surface_);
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
    update();
}

void ParticleView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}
