#include "WindowFixture.h"

#include "engine/ArithmeticFault.h"

#include <QFile>

namespace {

// What a student may type or do, the command that meets it, and what must come of it:
// exactly one box of the right kind, no timer left running, and a window that still
// configures and runs with the defaults afterwards.
class FaultPath : public WindowTest {
  protected:
    enum class Action { Configure, Run, Movie, Sweep };

    // "Initial Configuration" once it is enabled (through "Instruction" where needed).
    void ConfigureAnew() {
        for (int k = 0; k < 2 && !c().Button1->isEnabled(); ++k) {
            Click(c().Button10);
        }
        Click(c().Button1);
    }

    void Do(Action action) {
        ConfigureAnew();
        if (action == Action::Configure) {
            return;
        }
        ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
        if (action == Action::Run) {
            Click(c().Button4);
        } else if (action == Action::Movie) {
            Click(c().Button7);
            TickMovie([] { return false; }, 20);
        } else {
            Click(c().Button5);
            TickSweep(1000, 20);
        }
        QTest::qWait(30); // time for any tick that should not come
    }

    void RestoreDefaults() {
        const std::pair<QLineEdit*, const char*> defaults[] = {
            {c().Edit1, "0.05"}, {c().Edit2, "50"}, {c().Edit14, "0.9"}, {c().Edit13, "0.002"},
            {c().Edit4, "10"},   {c().Edit11, "5"}, {c().Edit3, "500"}};
        for (const auto& [field, text] : defaults) {
            if (field->text() != text) {
                Type(field, text);
            }
        }
    }

    void ExpectUsable() {
        boxes.clear();
        onBox = nullptr;
        RestoreDefaults();
        ConfigureAnew();
        Click(c().Button4);
        EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
        EXPECT_EQ(c().Edit12->text(), "0.02");
        EXPECT_FALSE(State.Busy);
    }

    void Expect(bool isError, const QString& containing) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].isError, isError) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(containing)) << boxes[0].text.toStdString();
        EXPECT_FALSE(c().Timer1->isActive());
        EXPECT_FALSE(c().Timer2->isActive());
        EXPECT_FALSE(State.Busy);
    }
};

TEST_F(FaultPath, TypedValuesOutOfReach) {
    struct Case {
        QLineEdit* DesignControls::*field;
        const char* text;
        Action action;
        bool isError;
        const char* says;
    };
    const Case cases[] = {
        {&DesignControls::Edit1, "1e6", Action::Configure, true, DivisionByZeroText},
        {&DesignControls::Edit1, "1e308", Action::Configure, true, DivisionByZeroText},
        {&DesignControls::Edit1, "1e-20", Action::Configure, true, InvalidOperationText},
        {&DesignControls::Edit1, "1e309", Action::Configure, false,
         "All the inputs must be positive"},
        {&DesignControls::Edit1, "1e-400", Action::Configure, false,
         "All the inputs must be positive"},
        {&DesignControls::Edit2, "1", Action::Configure, true, DivisionByZeroText},
        {&DesignControls::Edit2, "4294967296", Action::Configure, false, "must be positive"},
        {&DesignControls::Edit11, "1e300", Action::Configure, true, OverflowText},
        {&DesignControls::Edit13, "1e300", Action::Run, true, OverflowText},
        {&DesignControls::Edit13, "1e300", Action::Movie, true, OverflowText},
        {&DesignControls::Edit13, "1e300", Action::Sweep, true, OverflowText},
        // Particles flung far beyond the box: their pixels do not fit in an integer.
        {&DesignControls::Edit11, "1e150", Action::Run, true, InvalidOperationText},
        {&DesignControls::Edit11, "1e150", Action::Sweep, true, InvalidOperationText},
        {&DesignControls::Edit4, "4294967296", Action::Run, false, "positive Integer!"},
        {&DesignControls::Edit4, "4294967296", Action::Movie, false, "positive Integer!"},
        {&DesignControls::Edit3, "4294967296", Action::Sweep, false, "positive integer!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " in " + (c().*k.field)->objectName().toStdString());
        boxes.clear();
        Type(c().*k.field, k.text);
        Do(k.action);
        Expect(k.isError, k.says);
        ExpectUsable();
    }
}

TEST_F(FaultPath, DamagedPictureFiles) {
    QFile good("ball.bmp");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    good.close();
    const std::pair<const char*, QByteArray> cases[] = {
        {"missing", QByteArray()}, // removed below
        {"empty", QByteArray("")},
        {"text", QByteArray("not a picture at all\n")},
        {"cut in its pixel data", bytes.left(bytes.size() - 20)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        boxes.clear();
        QFile::remove("ball.bmp");
        if (std::string(name) != "missing") {
            QFile file("ball.bmp");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QImage before = c().image1->Surface();
        Do(Action::Configure);
        Expect(true, "ball.bmp");
        EXPECT_EQ(c().image1->Surface(), before); // nothing drawn
        QFile::remove("ball.bmp");
        QFile restored("ball.bmp");
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(bytes);
        restored.close();
        ExpectUsable();
    }
}

TEST_F(FaultPath, PictureRemovedWhileTheMovieRuns) {
    Do(Action::Movie);
    QTest::qWait(20);
    ASSERT_TRUE(boxes.empty());
    QFile::remove("ball.bmp");
    TickMovie([] { return false; }, 20);
    QTest::qWait(30);
    Expect(true, "ball.bmp");
    ASSERT_TRUE(QFile::copy(LJLAB_BALL_BMP, "ball.bmp"));
    ExpectUsable();
}

} // namespace
