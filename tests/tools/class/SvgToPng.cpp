// Renders an SVG file to a PNG at its own size (Qt's SVG renderer), for a test that reads the
// picture back as a camera would.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: svg_to_png IN.svg OUT.png\n";
        return 2;
    }
    QSvgRenderer svg{QString::fromLocal8Bit(argv[1])};
    if (!svg.isValid()) {
        std::cerr << "not an SVG picture: " << argv[1] << "\n";
        return 1;
    }
    QImage picture(svg.defaultSize(), QImage::Format_RGB32);
    picture.fill(Qt::gray); // whatever the picture leaves unpainted shows
    QPainter painter(&picture);
    svg.render(&painter);
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
