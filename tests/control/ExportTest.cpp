// Results out of the window: chart data and images, the state, the results row and the lab
// record, through the context menus' commands with the save question answered by the test.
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

class Export : public WindowTest {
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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Cells(const std::string& line, char separator = ',') {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, separator);) {
        cells.push_back(cell);
    }
    if (!line.empty() && line.back() == separator) {
        cells.emplace_back();
    }
    return cells;
}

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

TEST_F(Export, ChartDataReadsBackExactlyAfterARunAndASweep) {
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

TEST_F(Export, SavedImagesOpenAndShowTheChart) {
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

TEST_F(Export, EverySavedPictureIsTheWholeWidgetAtThreeTimesItsSize) {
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

TEST_F(Export, SavedStateContinuesBitForBitInLjlabRun) {
    Configure();
    RunSteps("50");
    answer = QDir::current().filePath("system.state");
    x().SaveState();
    RunSteps("30");
    ASSERT_TRUE(boxes.empty());
    const std::string out = RunTool("run --load-state system.state --steps 30");
    const std::vector<std::string> lines = Lines(out);
    const std::vector<std::string> row = Cells(lines.back());
    ASSERT_GE(row.size(), 10u) << out;
    const std::array<double, 9> window = ResultValues(form_->Commands().LastResults());
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(std::strtod(row[k + 1].c_str(), nullptr), window[k]) << "column " << k + 1;
    }
}

// A name the user gives with a suffix of its own is kept; a bare one gets the file type's.
// The first question opens in the user's documents or home, later ones where the last
// file went.
TEST_F(Export, SavedNamesKeepTheirOwnSuffixAndTheFirstQuestionOpensAtHome) {
    QString offered;
    form_->SetSaveHook(
        [&](const std::string&, const std::string& suggested, const std::string&, std::string&) {
            offered = QString::fromStdString(suggested);
            return QFile::encodeName(answer).toStdString();
        });
    Configure();
    RunSteps("20");
    struct Case {
        const char* typed;
        const char* written;
        void (ExportMenus::*save)();
    };
    const Case cases[] = {{"state1.txt", "state1.txt", &ExportMenus::SaveState},
                          {"mystate", "mystate.state", &ExportMenus::SaveState},
                          {"record.txt", "record.txt", &ExportMenus::SaveLabRecord},
                          {"record", "record.csv", &ExportMenus::SaveLabRecord}};
    bool first = true;
    for (const Case& k : cases) {
        answer = QDir::current().filePath(k.typed);
        (x().*k.save)();
        EXPECT_TRUE(QFile::exists(k.written)) << k.typed;
        if (first) {
            const QString home = QFileInfo(offered).absolutePath();
            EXPECT_NE(home, QDir::currentPath());
            EXPECT_TRUE(home == QDir::homePath() || home.startsWith(QDir::homePath()))
                << home.toStdString();
            first = false;
        } else {
            EXPECT_EQ(QFileInfo(offered).absolutePath(), QDir::currentPath());
        }
    }
    EXPECT_FALSE(QFile::exists("state1.txt.state"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Export, LabRecordHoldsEveryCommandInOrderWithTheFieldValues) {
    const auto fieldTexts = [this] {
        std::vector<std::string> texts;
        for (QLineEdit* f : {c().Edit12, c().Edit5, c().Edit6, c().Edit7, c().Edit8, c().Edit9,
                             c().Edit10, c().Edit15, c().Edit16}) {
            texts.push_back(f->text().toStdString());
        }
        return texts;
    };
    std::vector<std::vector<std::string>> shown;
    Configure();
    RunSteps("20");
    shown.push_back(fieldTexts());
    RunSteps("40");
    shown.push_back(fieldTexts());
    Click(c().Button7);
    TickMovie([] { return State.MovieStepTotal >= 200; });
    Click(c().Button8);
    shown.push_back(fieldTexts());
    Sweep(3);
    ASSERT_TRUE(boxes.empty());

    const std::vector<LabRow>& rows = form_->Commands().Record().Rows();
    const std::vector<RecordKind> kinds = {
        RecordKind::Configuration, RecordKind::Run,        RecordKind::Run,       RecordKind::Movie,
        RecordKind::SweepPoint,    RecordKind::SweepPoint, RecordKind::SweepPoint};
    ASSERT_EQ(rows.size(), kinds.size());
    shown.push_back(fieldTexts()); // the last sweep point's
    const std::size_t withFields[] = {1, 2, 3, 6};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].kind, kinds[k]) << k;
        EXPECT_EQ(rows[k].inputs[0], 0.05);
        EXPECT_EQ(rows[k].inputs[1], 50);
        EXPECT_EQ(rows[k].hasResults, k > 0);
    }
    EXPECT_EQ(rows[1].inputs[5], 20);
    EXPECT_EQ(rows[2].inputs[5], 40);
    EXPECT_EQ(rows[6].inputs[6], 20);
    for (std::size_t s = 0; s < 4; ++s) {
        const std::array<double, 9> values = ResultValues(rows[withFields[s]].results);
        for (std::size_t k = 0; k < 9; ++k) {
            EXPECT_EQ(FormatGeneral4(values[k], '.'), shown[s][k]) << "row " << withFields[s];
        }
    }
    // The sweep points are the chart's points, in the order they came.
    const std::vector<std::string> csv = Lines(form_->Commands().Record().Csv());
    ASSERT_EQ(csv.size(), rows.size() + 1);
    const std::vector<std::string> header = Cells(csv[0]);
    ASSERT_EQ(header.size(), 33u);
    EXPECT_EQ(Cells(csv[1])[1], "Initial Configuration");
    EXPECT_EQ(Cells(csv[4])[1], "Movie");
    EXPECT_EQ(Cells(csv[7])[1], "P-T point");
    EXPECT_EQ(header[20], "equilibrium");
    EXPECT_EQ(Cells(csv[7])[20], "1");
    // The mechanical pressure and its companions: empty for the configuration, exact after.
    EXPECT_EQ(header[22], "pressure");
    EXPECT_EQ(Cells(csv[1])[22], "");
    const MechanicalPressure& p = rows[6].results.Mechanical;
    EXPECT_EQ(std::strtod(Cells(csv[7])[22].c_str(), nullptr), p.Pressure);
    EXPECT_EQ(std::strtod(Cells(csv[7])[24].c_str(), nullptr), p.Density);
    EXPECT_EQ(std::strtod(Cells(csv[7])[25].c_str(), nullptr), p.CompressibilityFactor);
    EXPECT_EQ(std::strtod(Cells(csv[7])[21].c_str(), nullptr), rows[6].initialKinetic);
    // The velocity bound (Max. Velocity, or the sweep point's own draw), E and E0 per particle.
    EXPECT_EQ(header[26], "velocity_bound");
    EXPECT_EQ(header[27], "E_per_particle");
    EXPECT_EQ(header[28], "E0_per_particle");
    EXPECT_EQ(Cells(csv[1])[26], "5");
    const double bound = std::strtod(Cells(csv[7])[26].c_str(), nullptr);
    EXPECT_GT(bound, 0);
    EXPECT_LT(bound, 5);
    EXPECT_EQ(bound, rows[6].velocityBound);
    EXPECT_EQ(std::strtod(Cells(csv[7])[27].c_str(), nullptr), rows[6].meanEnergy / 50);
    EXPECT_EQ(std::strtod(Cells(csv[7])[28].c_str(), nullptr), rows[6].initialEnergy / 50);
    EXPECT_EQ(Cells(csv[1])[27], "");
    // The energy watch and the session's seed (the fixture's 1) on every row.
    EXPECT_EQ(header[29], "energy_change_per_particle");
    EXPECT_EQ(header[30], "energy_change_relative");
    EXPECT_EQ(header[31], "energy_warning");
    EXPECT_EQ(header[32], "seed");
    EXPECT_EQ(std::strtod(Cells(csv[7])[29].c_str(), nullptr), rows[6].results.EnergyChange);
    EXPECT_EQ(std::strtod(Cells(csv[7])[30].c_str(), nullptr),
              rows[6].results.EnergyChangeRelative);
    EXPECT_EQ(Cells(csv[7])[31], "0");
    EXPECT_EQ(Cells(csv[1])[32], "1");
    EXPECT_EQ(Cells(csv[7])[32], "1");
}

TEST_F(Export, CopyResultsIsOneSpreadsheetRowOfInputsAndFullPrecisionOutputs) {
    Configure();
    RunSteps("30");
    const std::vector<std::string> lines = Lines(x().ResultsText().toStdString());
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> header = Cells(lines[0], '\t');
    const std::vector<std::string> values = Cells(lines[1], '\t');
    ASSERT_EQ(header.size(), 23u);
    ASSERT_EQ(values.size(), 23u);
    EXPECT_EQ(header[0], "Density");
    EXPECT_EQ(header[6], "TimeToEquilibrium");
    EXPECT_EQ(header[7], "Total Time");
    EXPECT_EQ(header[15], "Virial/2T");
    EXPECT_EQ(values[1], "50");
    const std::array<double, 9> results = ResultValues(form_->Commands().LastResults());
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(std::strtod(values[k + 7].c_str(), nullptr), results[k]);
    }
    // The run's figures beyond the outputs: pressure and error, density, bound, energies.
    const LabRow& run = form_->Commands().LastRun();
    const std::pair<const char*, double> figures[] = {
        {"Pressure", run.results.Mechanical.Pressure},
        {"Pressure standard error", run.results.Mechanical.StandardError},
        {"Actual density", 50.0 / (43 * 23)},
        {"Compressibility factor P/(nT)", run.results.Mechanical.CompressibilityFactor},
        {"Velocity bound", 5},
        {"E per particle", run.meanEnergy / 50},
        {"E0 per particle", State.InitialEnergy / 50}};
    for (std::size_t k = 0; k < std::size(figures); ++k) {
        EXPECT_EQ(header[16 + k], figures[k].first);
        if (std::isnan(figures[k].second)) { // no error for a short run: an empty cell
            EXPECT_EQ(values[16 + k], "") << header[16 + k];
        } else {
            EXPECT_EQ(std::strtod(values[16 + k].c_str(), nullptr), figures[k].second)
                << header[16 + k];
        }
    }
    EXPECT_EQ(std::strtod(values[21].c_str(), nullptr), std::strtod(values[9].c_str(), nullptr));
    // The field's own menu keeps the standard edit commands and adds ours.
    std::unique_ptr<QMenu> menu(x().MenuFor(c().Edit5));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_TRUE(texts.join('|').contains("&Copy")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Copy Results"));
    EXPECT_TRUE(texts.contains("Save Lab Record…"));
}

TEST_F(Export, AFailedSaveShowsOneErrorBoxAndLeavesNothingBehind) {
    Configure();
    RunSteps("10");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder the user may not write to; root may write anywhere, so for root a "folder"
    // that is a regular file. Then a full disk behind an existing name. Each is checked
    // against the listing of a folder of this test's own.
    const bool root = ::geteuid() == 0;
    const QString notAFolder = folder.filePath(QStringLiteral("plain-file"));
    if (root) {
        QFile plain(notAFolder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    const QString readOnly = root ? notAFolder + QStringLiteral("/record.csv")
                                  : folder.filePath(QStringLiteral("record.csv"));
    const QString full = QDir::current().filePath(QStringLiteral("full.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    const std::vector<std::pair<QString, QString>> cases = {{readOnly, folder.path()},
                                                            {full, QDir::currentPath()}};
    for (const auto& [path, watched] : cases) {
        boxes.clear();
        answer = path;
        const QStringList before = FolderEntries(watched);
        x().SaveLabRecord();
        ASSERT_EQ(boxes.size(), 1u) << path.toStdString();
        EXPECT_TRUE(boxes[0].isError);
        EXPECT_TRUE(boxes[0].text.contains(path)) << boxes[0].text.toStdString();
        EXPECT_EQ(FolderEntries(watched), before);
    }
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    EXPECT_EQ(questions, 2);
}

TEST_F(Export, IdealGasLineUsesTheDensityThePointsWereMadeAt) {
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
