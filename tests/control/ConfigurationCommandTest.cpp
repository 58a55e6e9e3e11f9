#include "WindowFixture.h"

#include "engine/ArithmeticFault.h"
#include "widgets/BallPicture.h"

#include <QLocale>

#include <algorithm>

namespace {

const QString AllPositive = "Invalid Input! Please Input again! All the inputs must be positive!";

class ConfigurationCommand : public WindowTest {
  protected:
    // True where a particle's picture stands with its top-left corner at (x, y).
    bool PictureAt(int x, int y) {
        const QImage ball = LoadBitmapPicture("ball.bmp");
        return c().image1->PixelAt(x + 5, y + 5) == ball.pixel(5, 5) &&
               c().image1->PixelAt(x + 3, y + 1) == ball.pixel(3, 1);
    }
};

TEST_F(ConfigurationCommand, DefaultsBuildTheBoxDrawAndEnableTheRunCommands) {
    Click(c().Button10);
    c().Series2->AddXY(1, 1);
    c().Series3->AddXY(1, 1);
    State.MovieStepTotal = 30;
    Click(c().Button1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(State.ParticleCount, 50);
    EXPECT_EQ(State.Density, 0.05);
    EXPECT_EQ(State.ParticleRadius, 0.9);
    EXPECT_EQ(State.MaxVelocity, 5);
    EXPECT_EQ(State.TimeStep, 0.002);
    EXPECT_EQ(State.TimeStepSquared, 0.002 * 0.002);
    EXPECT_EQ(State.RowCount, 5);
    EXPECT_EQ(State.BoxWidth, 43);
    EXPECT_EQ(State.BoxHeight, 23);
    EXPECT_EQ(State.ViewWidth, 592);
    EXPECT_EQ(State.ViewHeight, 316);
    EXPECT_EQ(State.MovieStepTotal, 0);
    EXPECT_TRUE(PictureAt(14, 31));
    EXPECT_TRUE(PictureAt(44, 94));
    EXPECT_TRUE(PictureAt(547, 284));
    EXPECT_EQ(c().Series2->Count() + c().Series3->Count(), 0);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(ConfigurationCommand, InvalidInputChangesNothing) {
    const std::pair<QLineEdit * DesignControls::*, const char*> cases[] = {
        {&DesignControls::Edit1, "abc"},    {&DesignControls::Edit2, "50.0"},
        {&DesignControls::Edit2, ""},       {&DesignControls::Edit11, "-1"},
        {&DesignControls::Edit13, "0"},     {&DesignControls::Edit1, "0"},
        {&DesignControls::Edit14, "0"},     {&DesignControls::Edit2, "0"},
        {&DesignControls::Edit2, "12 "},    {&DesignControls::Edit1, "1e-400"},
        {&DesignControls::Edit13, "1e309"},
    };
    Configure();
    const SimulationState configured = State;
    for (const auto& [field, text] : cases) {
        Click(c().Button2);
        Click(c().Button10); // hide the memo again (it stays enabled either way)
        Click(c().Button10);
        State.MovieStepTotal = 40;
        const QString original = (c().*field)->text();
        Type(c().*field, text);
        const std::string buttons = ButtonStates();
        boxes.clear();
        Click(c().Button1);
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_FALSE(boxes[0].isError);
        EXPECT_EQ(boxes[0].text, AllPositive) << text;
        EXPECT_EQ(State.ParticleCount, configured.ParticleCount) << text;
        EXPECT_EQ(State.Density, configured.Density) << text;
        EXPECT_EQ(State.X, configured.X) << text;
        EXPECT_EQ(State.MovieStepTotal, 40) << text;
        EXPECT_EQ(ButtonStates(), buttons) << text;
        Type(c().*field, original);
    }
}

TEST_F(ConfigurationCommand, CountsAboveCapacityHaveTheirOwnMessage) {
    Click(c().Button10);
    Type(c().Edit2, "251");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Invalid Input! Please Input again! The number of particles must not exceed 250!");
    EXPECT_EQ(State.ParticleCount, 0);
    Type(c().Edit2, "250");
    Click(c().Button1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(State.ParticleCount, 250);
}

TEST_F(ConfigurationCommand, OneParticleIsADivisionByZeroAfterTheGeometry) {
    Click(c().Button10);
    Type(c().Edit2, "1");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(boxes[0].text, DivisionByZeroText);
    EXPECT_EQ(State.RowCount, 0);
    EXPECT_EQ(State.BoxWidth, 6);
    EXPECT_EQ(State.BoxHeight, 3);
    EXPECT_TRUE(ViewIsWhite());
    EXPECT_EQ(ButtonStates(), "1110000001");
    Type(c().Edit2, "50"); // the window stays usable
    Click(c().Button1);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(ConfigurationCommand, HugeDensityIsReportedAndTheWindowStaysUsable) {
    Click(c().Button10);
    Type(c().Edit1, "1e6");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(ButtonStates(), "1110000001");
    Type(c().Edit1, "0.05");
    Click(c().Button1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(ConfigurationCommand, MissingPictureEndsTheCommandAfterTheConfiguration) {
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

TEST_F(ConfigurationCommand, SecondConfigurationDrawsOverTheFirst) {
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

TEST_F(ConfigurationCommand, DecimalCommaLocaleStartsFromItsOwnDefaults) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TForm1 form;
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

} // namespace

namespace {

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
TEST_F(ConfigurationCommand, ParticlesToScaleCoverWhatTheirDensityFills) {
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

} // namespace
