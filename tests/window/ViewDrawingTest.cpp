#include "WindowFixture.h"

#include "engine/ArithmeticFault.h"
#include "measure/NumberFormat.h"
#include "widgets/BallPicture.h"
#include "widgets/Explanations.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cmath>

// What only the window shows of the handlers: the particle picture's pixels, discs to
// scale, the picture files it reads, its language setting, the wait cursor and tooltips.
// The handlers' logic is tested against a plain face in tests/control.

namespace {

const QString AllPositive = "Invalid Input! Please Input again! All the inputs must be positive!";

class ViewDrawing : public WindowTest {
  protected:
    // True where a particle's picture stands with its top-left corner at (x, y).
    bool PictureAt(int x, int y) {
        const QImage ball = LoadBitmapPicture("ball.bmp");
        return c().image1->PixelAt(x + 5, y + 5) == ball.pixel(5, 5) &&
               c().image1->PixelAt(x + 3, y + 1) == ball.pixel(3, 1);
    }
    // "Initial Configuration" once it is enabled (through "Instruction" where needed).
    void ConfigureAnew() {
        for (int k = 0; k < 2 && !c().Button1->isEnabled(); ++k) {
            Click(c().Button10);
        }
        Click(c().Button1);
    }
    // One error box naming `containing`, no timer left running.
    void ExpectOneError(const QString& containing) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].isError);
        EXPECT_TRUE(boxes[0].text.contains(containing)) << boxes[0].text.toStdString();
        EXPECT_FALSE(c().Timer1->isActive());
        EXPECT_FALSE(c().Timer2->isActive());
        EXPECT_FALSE(form_->Commands().Busy());
    }
    // Configures and runs with the defaults, without a box.
    void ExpectUsable() {
        boxes.clear();
        ConfigureAnew();
        Click(c().Button4);
        EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
        EXPECT_EQ(c().Edit12->text(), "0.02");
    }
};

TEST_F(ViewDrawing, EachParticlesPictureStandsAtItsPixel) {
    Configure();
    EXPECT_TRUE(PictureAt(14, 31));
    EXPECT_TRUE(PictureAt(44, 94));
    EXPECT_TRUE(PictureAt(547, 284));
}

TEST_F(ViewDrawing, MissingPictureEndsTheCommandAfterTheConfiguration) {
    QFile::remove("ball.bmp");
    Click(c().Button10);
    c().Series2->AddXY(1, 1);
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_TRUE(boxes[0].text.contains("ball.bmp"));
    EXPECT_EQ(State.BoxWidth, 43); // the configuration was built
    EXPECT_NE(State.X[1], 0);
    EXPECT_TRUE(ViewIsWhite());
    EXPECT_EQ(c().Series2->Count(), 1);
    EXPECT_EQ(ButtonStates(), "1110000001");
}

TEST_F(ViewDrawing, SecondConfigurationDrawsOverTheFirst) {
    Configure();
    Click(c().Button10);           // hides the memo
    Click(c().Button10);           // shows it again and re-enables Initial Configuration
    c().Edit2->blockSignals(true); // no Clear: the first picture stays
    c().Edit2->setText("2");
    c().Edit2->blockSignals(false);
    Click(c().Button1);
    EXPECT_TRUE(PictureAt(14, 31));   // particle 1 of the 50
    EXPECT_TRUE(PictureAt(370, 158)); // particle 2 of the 2, at (5, 2) in an 8 x 4 box
}

TEST_F(ViewDrawing, DecimalCommaLocaleStartsFromItsOwnDefaults) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TForm1 form(State); // a second window on the same system
    QLocale::setDefault(QLocale::c());
    std::vector<std::pair<QString, QString>> boxes;
    form.SetBoxHook([&](bool, const QString& text, const QString& detail) {
        boxes.emplace_back(text, detail);
    });
    EXPECT_EQ(form.Ctl().DecimalSeparator, ',');
    EXPECT_EQ(form.Ctl().Edit1->text(), "0,05");
    EXPECT_EQ(form.Ctl().Edit14->text(), "0,9");
    EXPECT_EQ(form.Ctl().Edit13->text(), "0,002");
    // A text with the full stop is refused, and the detail says why.
    form.Ctl().Edit1->setText("0.05");
    form.RouteEvent(ControlId::Button10, &Handlers::Button10Click);
    form.RouteEvent(ControlId::Button1, &Handlers::Button1Click);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, AllPositive);
    EXPECT_EQ(boxes[0].second,
              "Density: '0.05': in this language setting the decimal separator is ','");
    form.Ctl().Edit1->setText("0,05");
    form.RouteEvent(ControlId::Button1, &Handlers::Button1Click);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(State.Density, 0.05);
    EXPECT_EQ(State.ParticleRadius, 0.9);
    EXPECT_EQ(State.TimeStep, 0.002);
    // The charts' tick labels use the same separator as the output fields.
    form.RouteEvent(ControlId::Button4, &Handlers::Button4Click);
    form.Chart2()->RefreshNow();
    const std::vector<std::string>& labels = form.Chart2()->TicksY().labels;
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const std::string& l) { return l.find(',') != std::string::npos; }));
    EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](const std::string& l) {
        return l.find('.') != std::string::npos;
    }));
}

// The share of the view that is more than half dark (an antialiased edge pixel counts
// when the disc covers most of it).
double CoveredShare(const QImage& surface) {
    long long covered = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            covered += qGray(surface.pixel(x, y)) < 192;
        }
    }
    return static_cast<double>(covered) / (surface.width() * surface.height());
}

// Drawn to scale, discs of diameter 1 cover the share n·pi/4 of the box that the particles
// really fill, so a gas and a dense lattice look different; the picture's view does not.
TEST_F(ViewDrawing, ParticlesToScaleCoverWhatTheirDensityFills) {
    struct Case {
        const char* density;
        const char* particles;
    };
    for (const Case& k : {Case{"0.05", "50"}, Case{"0.3", "100"}, Case{"0.8", "250"}}) {
        form_->Commands().DrawToScale(false);
        if (c().Button2->isEnabled()) {
            Click(c().Button2);
        }
        Type(c().Edit1, k.density);
        Type(c().Edit2, k.particles);
        Configure();
        ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
        const QImage pictures = c().image1->Surface();
        form_->Commands().DrawToScale(true);
        const double n = State.ParticleCount / double(State.BoxWidth * State.BoxHeight);
        const double share = CoveredShare(c().image1->Surface());
        EXPECT_NEAR(share, n * M_PI / 4, 0.1 * n * M_PI / 4 + 0.005) << k.density;
        // The discs are centred on the particles: the first particle's pixel is covered.
        const int px = int(State.X[1] * State.ViewWidth / State.BoxWidth);
        const int py = int(State.Y[1] * State.ViewHeight / State.BoxHeight);
        EXPECT_NE(c().image1->PixelAt(px, py), qRgb(255, 255, 255)) << k.density;
        // Off again: the picture's view comes back as it was.
        form_->Commands().DrawToScale(false);
        EXPECT_EQ(c().image1->Surface(), pictures) << k.density;
    }
    form_->Commands().DrawToScale(true);
    // The setting holds for what is drawn next: a run draws discs too.
    Type(c().Edit4, "10");
    Click(c().Button4);
    const double n = State.ParticleCount / double(State.BoxWidth * State.BoxHeight);
    EXPECT_NEAR(CoveredShare(c().image1->Surface()), n * M_PI / 4, 0.1 * n * M_PI / 4);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewDrawing, DamagedPictureFiles) {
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
        ConfigureAnew();
        ExpectOneError("ball.bmp");
        EXPECT_EQ(c().image1->Surface(), before); // nothing drawn
        QFile::remove("ball.bmp");
        QFile restored("ball.bmp");
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(bytes);
        restored.close();
        ExpectUsable();
    }
}

TEST_F(ViewDrawing, PictureRemovedWhileTheMovieRuns) {
    ConfigureAnew();
    Click(c().Button7);
    TickMovie([] { return false; }, 20);
    ASSERT_TRUE(boxes.empty());
    QFile::remove("ball.bmp");
    TickMovie([] { return false; }, 20);
    ExpectOneError("ball.bmp");
    ASSERT_TRUE(QFile::copy(LJLAB_BALL_BMP, "ball.bmp"));
    ExpectUsable();
}

TEST_F(ViewDrawing, LongBatchShowsTheWaitCursorAndRestoresIt) {
    form_->Commands().BusyCursor().SetMoment(std::chrono::milliseconds(0));
    bool shownDuringBatch = false;
    QTimer::singleShot(0, [&] { shownDuringBatch = QApplication::overrideCursor() != nullptr; });
    Configure();
    Type(c().Edit4, "500");
    Click(c().Button4);
    EXPECT_TRUE(shownDuringBatch);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The fields of the two pressure measures and their ratio tell, on hover, the fluid's
// pressure of the same run; the other fields do not.
// The note the handlers give the pressure fields is shown in their tooltips, under the
// field's explanation; the other fields have none.
TEST_F(ViewDrawing, PressureFieldsTooltipsShowTheRunsNote) {
    Configure();
    Click(c().Button4);
    ASSERT_TRUE(boxes.empty());
    const std::string pressure =
        FormatGeneral4(form_->Commands().LastResults().Mechanical.Pressure, '.');
    for (QLineEdit* field : {c().Edit7, c().Edit8, c().Edit15}) {
        const QString tip = field->toolTip();
        EXPECT_TRUE(tip.contains(QString::fromStdString("fluid pressure P = " + pressure)))
            << tip.toStdString();
        const qsizetype explanation =
            tip.indexOf(ExplanationOf(field->objectName()).left(20).toHtmlEscaped());
        EXPECT_GE(explanation, 0) << tip.toStdString();
        EXPECT_LT(explanation, tip.indexOf("fluid pressure"));
    }
    EXPECT_FALSE(c().Edit5->toolTip().contains("fluid pressure"));
}

} // namespace
