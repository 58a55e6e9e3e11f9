/*
 * Loads the ball bitmap that LJLAB_BALL_BMP names, then feeds LoadBitmapPicture files that must be
 * refused. The broken files are mostly shortened copies of that same bitmap, written to a
 * temporary folder and loaded from there. A refusal is a PictureError whose text holds both the
 * file name and the problem.
 */
#include "ui/BallPicture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Asset() {
    QFile file(LJLAB_BALL_BMP);
    // A fatal ASSERT returns without a value, so a function that returns bytes has to use EXPECT.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(BallPicture, TheShippedPictureLoads) {
    const QImage picture = LoadBitmapPicture(LJLAB_BALL_BMP);
    EXPECT_EQ(picture.size(), QSize(10, 10));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255)); // corner outside the disc
    EXPECT_NE(picture.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(BallPicture, BadFilesAreRefusedWithTheFileAndTheProblem) {
    QTemporaryDir dir;
    const QByteArray good = Asset();
    struct BadFile {
        const char* name;
        QByteArray bytes;
        const char* problem;
    };
    // The first 30 bytes end inside the header, while 54 bytes get past the header checks and
    // leave no pixels.
    const BadFile cases[] = {
        {"empty.bmp", QByteArray(), "not a bitmap"},
        {"text.bmp", QByteArray("this is not a picture\n"), "not a bitmap"},
        {"header.bmp", good.left(30), "cut off"},
        {"cut.bmp", good.left(good.size() - 7), "pixel data is cut off"},
        {"nopixels.bmp", good.left(54), "pixel data is cut off"},
    };
    for (const BadFile& bad : cases) {
        const QString path = dir.filePath(bad.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad.bytes);
        // Closing flushes buffered bytes, so the loader meets the complete file.
        file.close();
        try {
            LoadBitmapPicture(path);
            ADD_FAILURE() << bad.name << " was accepted";
        } catch (const PictureError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(bad.name), std::string::npos) << text;
            EXPECT_NE(text.find(bad.problem), std::string::npos) << text;
        }
    }
}

TEST(BallPicture, MissingFileIsRefused) {
    QTemporaryDir dir;
    try {
        LoadBitmapPicture(dir.filePath("ball.bmp"));
        FAIL() << "a missing file was accepted";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot open file"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("ball.bmp"), std::string::npos);
    }
}

} // namespace
