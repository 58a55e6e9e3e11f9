#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A picture file that cannot be opened or does not hold a valid bitmap.
class PictureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file every particle is drawn with.
inline constexpr const char* BallPictureFile = "ball.bmp";

// Bitmap files larger than this are refused unread (the particle picture is a few KiB).
inline constexpr qint64 MaxPictureBytes = 4 * 1024 * 1024;

// Loads a Windows BMP file, refusing a missing or unreadable file, anything but a regular
// file (a FIFO, a device), a file over MaxPictureBytes, a file that is not a bitmap, and a
// bitmap whose pixel data is cut off (which Qt's reader would accept).
QImage LoadBitmapPicture(const QString& path);

// Loads "ball.bmp" from the first of `folders` that holds one (an empty entry is the
// working directory at the time of the call). When none does, the error names every place
// searched.
QImage LoadBallPicture(const QStringList& folders);
