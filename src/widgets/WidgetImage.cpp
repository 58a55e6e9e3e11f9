#include "widgets/WidgetImage.h"

#include "widgets/PointChart.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray WidgetImageBytes(QWidget* widget, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "SVG") != 0) {
        PrintImage(widget).save(&buffer, format);
        return bytes;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(widget->size());
    svg.setViewBox(widget->rect());
    svg.setResolution(widget->logicalDpiX()); // the drawing's size as on the screen
    svg.setTitle(widget->accessibleName());
    QPainter painter(&svg);
    if (auto* chart = dynamic_cast<PointChart*>(widget)) {
        chart->QGraphicsView::render(&painter); // the chart as vector drawing
    } else {
        widget->render(&painter);
    }
    painter.end();
    return bytes;
}

QImage PrintImage(QWidget* widget) {
    constexpr int Scale = 3; // print quality: three times the screen's pixels
    QImage image(widget->size() * Scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(Scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (auto* chart = dynamic_cast<PointChart*>(widget)) {
        // Drawn again at the finer scale: the target is in the widget's own units, since
        // the painter already scales by the image's pixel ratio.
        chart->QGraphicsView::render(&painter, QRectF(QPointF(0, 0), QSizeF(widget->size())),
                                     chart->viewport()->rect());
    } else {
        widget->render(&painter);
    }
    painter.end();
    return image;
}
