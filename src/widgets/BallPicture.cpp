/*
 * Turns a picture file into a QImage in three stages: the bytes are read from an opened and
 * checked file, the header is compared with the number of bytes present, and only then does Qt
 * decode them. A failure in any stage leaves as a PictureError whose text names the file.
 * LoadBallPicture picks a path among the folders and hands it to LoadBitmapPicture; nothing is
 * kept between calls, so each call reads the disk again.
 */
#include "widgets/BallPicture.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Little-endian, so the bytes 36 00 00 00 (hex) give 54. There is no bounds check: the caller must
// know that at + 4 bytes exist. The top byte is widened to unsigned before the shift, because
// shifting a set high bit in an int would reach the sign.
std::uint32_t ReadU32(const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const QByteArray& bytes, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Why the bytes are not a complete bitmap, or an empty string when they are.
QString BitmapProblem(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, which covers the
    // two reads that follow.
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M') {
        return QStringLiteral("it is not a bitmap file");
    }
    const std::uint32_t pixelOffset = ReadU32(bytes, 10);
    const std::uint32_t headerSize = ReadU32(bytes, 14);
    // The info header starts at byte 14. The sum is taken in 64 bits so that a huge header size
    // cannot wrap round and pass.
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
        // A negative height marks rows stored from the top down; only its magnitude matters for
        // the size.
        height = std::llabs(static_cast<std::int32_t>(ReadU32(bytes, 22)));
        bitsPerPixel = ReadU16(bytes, 28);
        // Headers shorter than 40 bytes have no compression or image size fields, so they count as
        // uncompressed.
        compression = headerSize >= 40 ? ReadU32(bytes, 30) : 0;
        imageSize = headerSize >= 40 ? ReadU32(bytes, 34) : 0;
    }
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 32) {
        return QStringLiteral("its header is invalid");
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    // Rows are padded to whole groups of four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31)
    // / 32 = 8 groups, so 32 bytes a row. Other compressions have no size that follows from the
    // dimensions, so the header's own figure is used.
    const qint64 pixelBytes =
        uncompressed ? ((width * bitsPerPixel + 31) / 32) * 4 * height : imageSize;
    if (pixelOffset > size || pixelBytes > size - qint64(pixelOffset)) {
        return QStringLiteral("its pixel data is cut off");
    }
    return {};
}

} // namespace

namespace {

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads a regular file of at most MaxPictureBytes. Opened without blocking, so that a FIFO
// is refused rather than waited on; checked on the open file, so that what is read is what
// was checked.
QByteArray ReadPictureBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw PictureError(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(path, SystemReason(errno))
                               .toStdString());
    }
    // Closes the descriptor on every way out, including the throws below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw PictureError(QStringLiteral("Cannot open file \"%1\". It is not a regular file.")
                               .arg(path)
                               .toStdString());
    }
    if (info.st_size > MaxPictureBytes) {
        throw PictureError(QStringLiteral("Cannot open file \"%1\". It is larger than %2 MiB.")
                               .arg(path)
                               .arg(MaxPictureBytes / (1024 * 1024))
                               .toStdString());
    }
    // The length is fixed here, so a file that grows meanwhile cannot exceed the limit just
    // checked. The buffer may start uninitialized because the loop fills it and truncate cuts off
    // whatever was not filled.
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        // A signal interrupted the call before any byte arrived; nothing is lost by asking again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw PictureError(QStringLiteral("Cannot read file \"%1\". %2")
                                   .arg(path, SystemReason(errno))
                                   .toStdString());
        }
        if (got == 0) {
            break; // the file shrank while being read; the bitmap check says what is missing
        }
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

QImage LoadBitmapPicture(const QString& path) {
    const QByteArray bytes = ReadPictureBytes(path);
    QString problem = BitmapProblem(bytes);
    QImage picture;
    // Qt decodes only bytes that passed the header check, and both kinds of failure share the one
    // error message below.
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

// Tries the folders in order. With "" and "/a", a file missing from the working directory leads on
// to "/a/ball.bmp". An empty list goes straight to the final error.
QImage LoadBallPicture(const QStringList& folders) {
    const QString name = QString::fromLatin1(BallPictureFile);
    QStringList searched;
    for (const QString& folder : folders) {
        const QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0 || errno != ENOENT) {
            return LoadBitmapPicture(path); // there but unusable: say why, look no further
        }
        // Made absolute, so that the error shows where a relative folder really pointed.
        searched << QDir::cleanPath(QDir::current().absoluteFilePath(path));
    }
    throw PictureError(QStringLiteral("Cannot open file \"%1\". It is in none of these places: %2.")
                           .arg(name, searched.join(QStringLiteral(", ")))
                           .toStdString());
}
