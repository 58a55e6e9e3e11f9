#pragma once

#include <QImage>
#include <QString>

#include <stdexcept>

// A picture file that cannot be opened or does not hold a valid bitmap.
class PictureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file every particle is drawn with, read from the current working directory.
inline constexpr const char* BallPictureFile = "ball.bmp";

// Loads a Windows BMP file, refusing a missing or unreadable file, a file that is not a
// bitmap, and a bitmap whose pixel data is cut off (which Qt's reader would accept).
QImage LoadBitmapPicture(const QString& path);
