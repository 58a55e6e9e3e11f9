/*
 * Loads a bitmap picture from a file, or throws a PictureError that says why it could not. The
 * file is read whole, and its headers are compared with its real length before Qt decodes it, so a
 * file that is cut short gets a precise reason. Only a file that passes this check reaches the
 * decoder.
 */
#include "ui/BallPicture.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t ReadU32(const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    // Bitmap files store the low byte first. The top byte is widened to unsigned because shifting
    // it as an int could run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Why the bytes are not a complete bitmap, or an empty string when they are.
QString BitmapProblem(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    // 26 bytes are the 14-byte file header plus the smallest info header, 12 bytes.
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M') {
        return QStringLiteral("it is not a bitmap file");
    }
    const std::uint32_t pixelOffset = ReadU32(bytes, 10);
    const std::uint32_t headerSize = ReadU32(bytes, 14);
    if (headerSize < 12 || 14 + qint64(headerSize) > size) {
        return QStringLiteral("its header is cut off");
    }
    qint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) { // OS/2 core header
        width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
        bitsPerPixel = ReadU16(bytes, 24);
    } else {
        width = static_cast<std::int32_t>(ReadU32(bytes, 18));
        // A negative height marks rows stored from the top down; only its size counts here.
        height = std::llabs(static_cast<std::int32_t>(ReadU32(bytes, 22)));
        bitsPerPixel = ReadU16(bytes, 28);
        compression = headerSize >= 40 ? ReadU32(bytes, 30) : 0;
        imageSize = headerSize >= 40 ? ReadU32(bytes, 34) : 0;
    }
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 32) {
        return QStringLiteral("its header is invalid");
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes. Otherwise the size comes from the header.
    const qint64 pixelBytes =
        uncompressed ? ((width * bitsPerPixel + 31) / 32) * 4 * height : imageSize;
    if (pixelOffset > size || pixelBytes > size - qint64(pixelOffset)) {
        return QStringLiteral("its pixel data is cut off");
    }
    return {};
}

} // namespace

QImage LoadBitmapPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PictureError(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(path, file.errorString())
                               .toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw PictureError(QStringLiteral("Cannot read file \"%1\". %2")
                               .arg(path, file.errorString())
                               .toStdString());
    }
    QString problem = BitmapProblem(bytes);
    QImage picture;
    // Decodes only when no problem was found, so the more exact reason is never overwritten.
    if (problem.isEmpty() && !picture.loadFromData(bytes, "BMP")) {
        problem = QStringLiteral("its contents cannot be read as a bitmap");
    }
    if (!problem.isEmpty()) {
        throw PictureError(QStringLiteral("Bitmap image \"%1\" is not valid: %2.")
                               .arg(path, problem)
                               .toStdString());
    }
    return picture;
}
