#pragma once

#include "engine/SimulationState.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"
#include "window/Form1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A fresh window in a working directory of its own that holds "ball.bmp"; message and
// error boxes are answered at once and recorded.
class WindowTest : public ::testing::Test {
  protected:
    using Handler = TForm1::HandlerMethod;
    struct Box {
        bool isError;
        QString text;
        QString detail;
    };

    void SetUp() override {
        State.Random.Seed(1);
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(workDir_.isValid());
        QDir::setCurrent(workDir_.path());
        ASSERT_TRUE(QFile::copy(LJLAB_BALL_BMP, "ball.bmp"));
        form_ = std::make_unique<TForm1>(State);
        form_->SetBoxHook([this](bool isError, const QString& text, const QString& detail) {
            boxes.push_back({isError, text, detail});
            if (onBox) {
                onBox();
            }
        });
        form_->show();
    }
    void TearDown() override {
        form_.reset();
        // Objects Qt handed to deleteLater during the test go now, not at exit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(previousDir_);
    }

    DesignControls& c() { return form_->Ctl(); }
    void Click(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Replaces a field's text as a user would (select all, type).
    void Type(QLineEdit* field, const QString& text) {
        field->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            QTest::keyClicks(field, text);
        }
    }
    // "Instruction" then "Initial Configuration" with whatever the fields hold.
    void Configure() {
        Click(c().Button10);
        Click(c().Button1);
    }
    // The enabled state of Button1 .. Button10, as a string of 0 and 1.
    std::string ButtonStates() {
        std::string s;
        for (QPushButton* b : {c().Button1, c().Button2, c().Button3, c().Button4, c().Button5,
                               c().Button6, c().Button7, c().Button8, c().Button9, c().Button10}) {
            s += b->isEnabled() ? '1' : '0';
        }
        return s;
    }
#ifdef LJLAB_RUN_TOOL
    // ljlab-run's standard output for `arguments`, run in this test's working folder.
    std::string RunTool(const std::string& arguments) {
        const std::string command = "'" LJLAB_RUN_TOOL "' " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << out;
        return out;
    }
#endif
    // Delivers ticks of `timer` as Qt would (through the window's routing), one after the
    // other, until `done` holds, a box has appeared, the timer stopped or `limit` ticks.
    void Tick(QTimer* timer, ControlId sender, Handler handler, const std::function<bool()>& done,
              int limit = 5000) {
        for (int k = 0; k < limit && timer->isActive() && !done() && boxes.empty(); ++k) {
            form_->RouteTick(sender, handler);
        }
    }
    // Movie frames (Timer1) until `done`.
    void TickMovie(const std::function<bool()>& done, int limit = 5000) {
        Tick(c().Timer1, ControlId::Timer1, &Handlers::Button4Click, done, limit);
    }
    // Sweep points (Timer2) until Series1 holds `points`.
    void TickSweep(int points, int limit = 5000) {
        Tick(
            c().Timer2, ControlId::Timer2, &Handlers::Button5Click,
            [this, points] { return c().Series1->Count() >= points; }, limit);
    }
    bool ViewIsWhite() {
        const QImage& surface = c().image1->Surface();
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.pixel(x, y) != qRgb(255, 255, 255)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The window's one system (declared before the window, which works on it).
    SimulationState State;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    std::unique_ptr<TForm1> form_;

  private:
    QTemporaryDir workDir_;
    QString previousDir_;
};
