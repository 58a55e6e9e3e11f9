#pragma once

// What the window's benchmarks share: Qt's offscreen platform unless another is set, and a
// working folder of their own that holds the particle picture.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// Call before the QApplication is made.
inline void UseOffscreenUnlessSet() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

// A temporary folder made the working directory, with ball.bmp in it; gone with the object.
class PictureFolder {
  public:
    PictureFolder() {
        QDir::setCurrent(dir_.path());
        QFile::copy(LJLAB_BALL_BMP, "ball.bmp");
    }

  private:
    QTemporaryDir dir_;
};
