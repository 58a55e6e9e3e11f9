// Results out of the window: chart data and images, the state, the results row and the lab
// record, through the context menus' commands with the save question answered by the test.
#include "../TextTable.h"
#include "WindowFixture.h"

#include "formats/LabRecord.h"
#include "measure/NumberFormat.h"
#include "widgets/MeasurementsWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QSvgRenderer>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ExportMenu : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        form_->SetSaveHook([this](const std::string&, const std::string&,
                                  const std::string& filters, std::string& filter) {
            ++questions;
            if (!answerFilter.isEmpty()) {
                EXPECT_TRUE(QString::fromStdString(filters).contains(answerFilter));
                filter = answerFilter.toStdString();
            }
            return QFile::encodeName(answer).toStdString();
        });
    }
    ExportMenus& x() { return form_->Exports(); }
    void RunSteps(const char* steps) {
        Type(c().Edit4, steps);
        Click(c().Button4);
    }
    // Sweep points until Series1 holds `points`, then stops the sweep.
    void Sweep(int points) {
        Type(c().Edit3, "20");
        Click(c().Button5);
        TickSweep(points);
        Click(c().Button9);
    }
    QStringList FolderEntries(const QString& folder) {
        return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    }

    QString answer;       // the file name the save question gets
    QString answerFilter; // the file type chosen, when set
    int questions = 0;
};

// The chart's CSV read back: every point of every series, in order, exactly.
void ExpectDataReadsBack(const PointChart& chart, const std::vector<PointSeries*>& series,
                         const std::vector<std::string>& names) {
    const std::vector<std::string> lines = Lines(chart.DataCsv());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "series,x,y");
    std::size_t line = 1;
    for (std::size_t s = 0; s < series.size(); ++s) {
        ASSERT_GT(series[s]->Count(), 0);
        for (const QPointF& p : series[s]->Points()) {
            ASSERT_LT(line, lines.size());
            const std::vector<std::string> cells = Cells(lines[line++]);
            ASSERT_EQ(cells.size(), 3u);
            EXPECT_EQ(cells[0], names[s]);
            EXPECT_EQ(std::strtod(cells[1].c_str(), nullptr), p.x());
            EXPECT_EQ(std::strtod(cells[2].c_str(), nullptr), p.y());
        }
    }
    EXPECT_EQ(line, lines.size());
}

TEST_F(ExportMenu, ChartDataReadsBackExactlyAfterARunAndASweep) {
    Configure();
    RunSteps("200");
    ExpectDataReadsBack(*form_->Chart2(), {c().Series2, c().Series3}, {"Kinetic", "Potential"});
    Sweep(3);
    ASSERT_TRUE(boxes.empty());
    ExpectDataReadsBack(*form_->Chart1(), {c().Series1}, {"(Pflux + Pvirial)/2"});
    ExpectDataReadsBack(*form_->Chart2(), {c().Series2, c().Series3}, {"Kinetic", "Potential"});

    answer = QDir::current().filePath("pt"); // the suffix comes from the file type
    x().SaveData(form_->Chart1());
    QFile saved("pt.csv");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), form_->Chart1()->DataCsv());
}

// A sweep past the chart's bound: the chart keeps at most 1000 points a series, evenly
// spaced, and its data end in a line saying how many were dropped; Clear Chart PT ends that.
TEST_F(ExportMenu, ALongSweepsDataSayHowManyPointsWereDropped) {
    Configure();
    Type(c().Edit3, "1");
    Click(c().Button5);
    const int points = 1500;
    TickSweep(points, points - 1); // the click made the first
    Click(c().Button9);
    ASSERT_TRUE(boxes.empty());
    ASSERT_EQ(c().Series1->Count() + c().Series1->Dropped(), points);
    EXPECT_LE(c().Series1->Count(), 1000);
    const std::vector<std::string> lines = Lines(form_->Chart1()->DataCsv());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c().Series1->Count()) + 2);
    EXPECT_EQ(lines.back(), "# (Pflux + Pvirial)/2: " + std::to_string(c().Series1->Dropped()) +
                                " of 1500 points dropped to keep the chart small; the rest are "
                                "evenly spaced");
    Click(c().Button6);
    EXPECT_EQ(c().Series1->Dropped(), 0);
    EXPECT_EQ(Lines(form_->Chart1()->DataCsv()).size(), 1u);
}

TEST_F(ExportMenu, SavedImagesOpenAndShowTheChart) {
    Configure();
    RunSteps("100");
    form_->Chart2()->RefreshNow();
    for (const QString& filter :
         {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)")}) {
        answerFilter = filter;
        answer = QDir::current().filePath("energy");
        x().SaveImage(form_->Chart2());
    }
    QImage png("energy.png");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), form_->Chart2()->size() * 3); // print quality
    // Red kinetic-energy markers are in the picture.
    bool red = false;
    for (int y = 0; y < png.height() && !red; ++y) {
        for (int xx = 0; xx < png.width() && !red; ++xx) {
            red = png.pixelColor(xx, y) == QColor(255, 0, 0);
        }
    }
    EXPECT_TRUE(red);

    QSvgRenderer svg(QStringLiteral("energy.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), form_->Chart2()->rect());
    QFile svgFile("energy.svg");
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    EXPECT_TRUE(svgText.contains("Energy Evolution"));
    EXPECT_TRUE(svgText.contains("Kinetic"));

    x().CopyImage(form_->Chart2());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(),
              form_->Chart2()->size() * form_->Chart2()->devicePixelRatio());

    answerFilter.clear();
    answer = QDir::current().filePath("view.png");
    x().SaveImage(c().image1);
    EXPECT_EQ(QImage("view.png").size(), c().image1->size() * 3);
    EXPECT_TRUE(boxes.empty());
}

// How far a saved picture, scaled down to the widget's size, is from the widget's own
// grab: the share of pixels whose grey level differs by more than a quarter of the range.
double ShareOfDifferentPixels(const QImage& saved, QWidget* widget) {
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const QImage small = saved.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_Grayscale8);
    int different = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            different += std::abs(qGray(shown.pixel(x, y)) - qGray(small.pixel(x, y))) > 64;
        }
    }
    return static_cast<double>(different) / (shown.width() * shown.height());
}

TEST_F(ExportMenu, EverySavedPictureIsTheWholeWidgetAtThreeTimesItsSize) {
    Configure();
    RunSteps("300");
    Sweep(3);
    ASSERT_TRUE(boxes.empty());
    form_->ShowMeasurements();
    MeasurementsWindow* m = form_->Measurements();
    m->UpdateNow();
    const std::pair<QWidget*, const char*> widgets[] = {{form_->Chart1(), "pt.png"},
                                                        {form_->Chart2(), "energy.png"},
                                                        {c().image1, "view.png"},
                                                        {m->SpeedChart(), "speeds.png"},
                                                        {m->PairChart(), "pairs.png"}};
    for (const auto& [widget, name] : widgets) {
        if (auto* chart = dynamic_cast<PointChart*>(widget)) {
            chart->RefreshNow();
        }
        answer = QDir::current().filePath(name);
        x().SaveImage(widget);
        const QImage png(name);
        ASSERT_EQ(png.size(), widget->size() * 3) << name;
        EXPECT_LT(ShareOfDifferentPixels(png, widget), 0.03) << name;
    }
    // A picture of the wrong part does not pass: the top-left ninth enlarged.
    const QImage whole(QStringLiteral("energy.png"));
    const QImage ninth = whole.copy(QRect(QPoint(0, 0), whole.size() / 3))
                             .scaled(whole.size(), Qt::IgnoreAspectRatio);
    EXPECT_GT(ShareOfDifferentPixels(ninth, form_->Chart2()), 0.03);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportMenu, AFieldsMenuKeepsTheEditCommandsAndAddsCopyResults) {
    Configure();
    RunSteps("30");
    EXPECT_EQ(x().ResultsText().section('\n', 1, 1).section('\t', 1, 1), "50");
    std::unique_ptr<QMenu> menu(x().MenuFor(c().Edit5));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_TRUE(texts.join('|').contains("&Copy")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Copy Results"));
    EXPECT_TRUE(texts.contains("Save Lab Record…"));
}

TEST_F(ExportMenu, IdealGasLineUsesTheDensityThePointsWereMadeAt) {
    PointChart* chart = form_->Chart1();
    EXPECT_FALSE(chart->chart()->legend()->isVisible());
    x().ShowIdealGas(true);
    ASSERT_TRUE(chart->ReferenceLineShown());
    const auto slope = [chart] {
        const QList<QPointF> p = chart->ReferenceLine()->points();
        EXPECT_EQ(p.size(), 2);
        return p.size() == 2 ? (p[1].y() - p[0].y()) / (p[1].x() - p[0].x()) : 0.0;
    };
    // Nothing configured: the density typed.
    EXPECT_DOUBLE_EQ(slope(), 0.05);
    Type(c().Edit1, "0.3");
    EXPECT_DOUBLE_EQ(slope(), 0.3);
    EXPECT_EQ(chart->ReferenceLine()->name(), "ideal gas, n = 0.3");
    // Configured: the box's actual density, 50 particles in 17 x 9.
    Configure();
    ASSERT_EQ(State.BoxWidth, 17);
    ASSERT_EQ(State.BoxHeight, 9);
    EXPECT_DOUBLE_EQ(slope(), 50.0 / 153);
    EXPECT_EQ(chart->ReferenceLine()->name(), "ideal gas, n = 0.3268");
    // Points made, then another density typed: the line stays with the points.
    Sweep(1);
    Type(c().Edit1, "0.7");
    EXPECT_DOUBLE_EQ(slope(), 50.0 / 153);
    // Through the origin, across the plot as the axes follow new points.
    chart->RefreshNow();
    EXPECT_EQ(chart->ReferenceLine()->points().back().x(), chart->TicksX().high);
    EXPECT_TRUE(chart->chart()->legend()->isVisible());
    QCoreApplication::processEvents(); // the legend lays its markers out
    // The line's entry, and the red points' beside it.
    for (QLegendMarker* marker : chart->chart()->legend()->markers()) {
        EXPECT_EQ(marker->isVisible(), marker->series() == chart->ReferenceLine() ||
                                           marker->series() == c().Series1->Shown());
    }
    // Points cleared: the line follows the density typed again (nothing configured since).
    Click(c().Button6);
    EXPECT_DOUBLE_EQ(slope(), 50.0 / 153);
    x().ShowIdealGas(false);
    EXPECT_FALSE(chart->ReferenceLineShown());
    EXPECT_FALSE(chart->chart()->legend()->isVisible());
}

} // namespace
