/*
 * Covers reading one bitmap with LoadBitmapPicture and searching a list of folders for ball.bmp
 * with LoadBallPicture. Both report failure by throwing PictureError, and the tests look for parts
 * of its message. Files are made in temporary folders that vanish at the end of each test. The
 * search test also changes the working directory of the whole process, so it must put the old one
 * back.
 */
#include "widgets/BallPicture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

QByteArray Asset() {
    QFile file(LJLAB_BALL_BMP);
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
        file.close();
        try {
            LoadBitmapPicture(path);
            // A non-fatal failure, so the remaining cases still run when one bad file is accepted.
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

namespace {

// Turns the outcome into text: the error message, or "accepted" when nothing was thrown. A wrongly
// accepted file then fails the caller's search for the expected words.
std::string Refusal(const QString& path) {
    try {
        LoadBitmapPicture(path);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(BallPicture, AnythingButASmallRegularFileIsRefusedUnread) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.bmp");
    // Mode 0600 lets the owner read it, so the refusal comes from the file's kind and not from its
    // permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.bmp");
    // The link gives a character device an ordinary .bmp name, so the name alone can't reveal it.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString big = dir.filePath("big.bmp");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit. The content would read as zeros, which is no bitmap either, so
        // the size message shows that the size was checked first.
        ASSERT_TRUE(file.resize(MaxPictureBytes + 1)); // sparse: nothing is written
    }
    // A FIFO would block a plain open, /dev/zero would never end: each returns at once.
    EXPECT_NE(Refusal(fifo).find("not a regular file"), std::string::npos) << Refusal(fifo);
    EXPECT_NE(Refusal(zero).find("not a regular file"), std::string::npos) << Refusal(zero);
    EXPECT_NE(Refusal(dir.path()).find("not a regular file"), std::string::npos);
    EXPECT_NE(Refusal(big).find("larger than 4 MiB"), std::string::npos) << Refusal(big);
}

TEST(BallPicture, FoundInTheFirstFolderThatHoldsOneTheWorkingDirectoryFirst) {
    QTemporaryDir work, beside, other;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    ASSERT_TRUE(QFile::copy(LJLAB_BALL_BMP, beside.filePath("ball.bmp")));
    // An empty string stands for the working directory. It holds no picture yet, so the first
    // search passes over it and loads the copy in `beside`.
    const QStringList folders = {QString(), beside.path(), other.path()};
    EXPECT_FALSE(LoadBallPicture(folders).isNull());

    // One in the working directory is taken first, even when it is damaged.
    QFile damaged("ball.bmp");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("BM");
    damaged.close();
    // The good copy in `beside` is still there, so the throw shows that a damaged picture ends the
    // search instead of passing it on to the next folder.
    EXPECT_THROW(LoadBallPicture(folders), PictureError);
    QFile::remove("ball.bmp");

    // Found nowhere: the message names every place searched.
    try {
        // `beside` is left out because its good copy would be found.
        LoadBallPicture({QString(), other.path()});
        ADD_FAILURE() << "no picture anywhere, yet one was loaded";
    } catch (const PictureError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(QDir(work.path()).filePath("ball.bmp"))) << error.what();
        EXPECT_TRUE(text.contains(QDir(other.path()).filePath("ball.bmp"))) << error.what();
    }
    // Done before the temporary folders are destroyed at the end of the scope, so the process
    // doesn't stay in a deleted one.
    QDir::setCurrent(previous);
}

} // namespace
