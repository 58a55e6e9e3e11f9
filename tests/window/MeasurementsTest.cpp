// The Measurements window and what came with it: sampling only while it is open, live
// updates, its curves drawn whenever it is seen, its numbers against ljlab-run's, the Load
// State menu item, the P-T chart's second series and empty save names.
#include "WindowFixture.h"

#include "formats/StateText.h"
#include "measure/NumberFormat.h"
#include "widgets/MeasurementsWindow.h"
#include "window/ExportMenus.h"

#include <QChart>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>
#include <sstream>

namespace {

class Measurements : public WindowTest {
  protected:
    void RunSteps(const char* steps) {
        Type(c().Edit4, steps);
        Click(c().Button4);
    }
    const RunSamples& samples() { return form_->Commands().Samples(); }
    MeasurementsWindow* window() { return form_->Measurements(); }
    // The table's value in the row named `name`.
    std::string Value(const std::string& name) {
        QTableWidget* table = window()->Table();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text().toStdString() == name) {
                return table->item(row, 1)->text().toStdString();
            }
        }
        ADD_FAILURE() << "no row " << name;
        return {};
    }
    void WriteFile(const char* name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    // Both charts' plots as drawn on the screen (titles, legends and labels left out).
    struct Picture {
        QImage speeds, pairs;
        bool operator==(const Picture&) const = default;
    };
    static QImage Plot(PointChart* chart) {
        const QImage shown = chart->grab().toImage();
        const QRect plot = chart->chart()->plotArea().toRect().adjusted(2, 2, -2, -2);
        const qreal ratio = shown.devicePixelRatio();
        return shown.copy(QRect(plot.topLeft() * ratio, plot.size() * ratio));
    }
    Picture Shown() {
        QCoreApplication::processEvents(); // the layout and the paint, no timer
        return {Plot(window()->SpeedChart()), Plot(window()->PairChart())};
    }
    // Waits (for the window's spaced updates) until the picture differs from `before`.
    Picture ShownAfter(const Picture& before) {
        Picture now = Shown();
        for (int k = 0; k < 500 && now == before; ++k) {
            QTest::qWait(10);
            now = Shown();
        }
        return now;
    }
    static int Pixels(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
            }
        }
        return n;
    }
    // The texts the chart's legend shows, left to right.
    static QStringList LegendTexts(PointChart* chart) {
        QCoreApplication::processEvents(); // the legend's layout
        std::vector<std::pair<qreal, QString>> shown;
        std::vector<QGraphicsItem*> items = {chart->chart()->legend()};
        while (!items.empty()) {
            QGraphicsItem* item = items.back();
            items.pop_back();
            if (!item->isVisible()) {
                continue;
            }
            if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item)) {
                shown.emplace_back(text->scenePos().x(), text->toPlainText());
            }
            for (QGraphicsItem* child : item->childItems()) {
                items.push_back(child);
            }
        }
        std::sort(shown.begin(), shown.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList texts;
        for (const auto& [x, text] : shown) {
            texts << text;
        }
        return texts;
    }
    // The smallest rectangle holding the pixels of `colour`.
    static QRect Extent(const QImage& image, QRgb colour) {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }
    // The speed histogram and the Maxwell-Boltzmann curve, and the g(r) line, are drawn.
    static void ExpectCurves(const Picture& p, const char* when) {
        EXPECT_GT(Pixels(p.speeds, qRgb(0, 0, 200)), 100) << when;
        EXPECT_GT(Pixels(p.speeds, qRgb(220, 0, 0)), 100) << when;
        EXPECT_GT(Pixels(p.pairs, qRgb(0, 0, 200)), 100) << when;
    }
};

TEST_F(Measurements, NothingIsSampledWhileTheWindowIsClosed) {
    Configure();
    RunSteps("100");
    Click(c().Button7);
    TickMovie([this] { return State.MovieStepTotal >= 50; });
    Click(c().Button8);
    EXPECT_EQ(samples().SampleCount(), 0);

    // Ctrl+M opens it; it shows the last movie frame and one snapshot of the system now.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get())); // where shortcuts go
    QTest::keyClick(form_.get(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "Measurements");
    EXPECT_EQ(samples().SampleCount(), 1);
    EXPECT_EQ(Value("Shown"), "the last movie frame");
    EXPECT_EQ(Value("Edge crossings per particle per unit time"), "not sampled");

    RunSteps("100");
    EXPECT_EQ(samples().SampleCount(), 101);
    window()->UpdateNow();
    EXPECT_EQ(Value("Shown"), "the last run");
    EXPECT_NE(Value("Edge crossings per particle per unit time"), "not sampled");
    EXPECT_EQ(samples().Speeds().samples, 100);
    EXPECT_EQ(samples().Distances().samples, 10); // every 10th step

    window()->close();
    RunSteps("100");
    EXPECT_EQ(samples().SampleCount(), 101);
    // Closing the main window closes the second one.
    form_->ShowMeasurements();
    EXPECT_TRUE(window()->isVisible());
    form_->close();
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(Measurements, FollowTheMovieLive) {
    Configure();
    form_->ShowMeasurements();
    const int before = window()->Updates();
    EXPECT_EQ(Value("Shown"), "the initial configuration");
    Click(c().Button7);
    for (int k = 0; k < 2000 && window()->Updates() < before + 3; ++k) {
        QTest::qWait(5);
    }
    Click(c().Button8);
    EXPECT_GE(window()->Updates(), before + 3);
    window()->UpdateNow();
    EXPECT_EQ(Value("Shown"), "the last movie frame");
    // The distributions fade over the last frames: more than one frame's snapshots, less
    // than a hundred frames' worth of weight.
    const double weight = samples().Speeds().samples;
    EXPECT_GT(weight, 10);
    EXPECT_LT(weight, 1000);
    // The speed chart shows the histogram and the Maxwell-Boltzmann curve; g(r) its line
    // and the two marks.
    window()->SpeedChart()->RefreshNow();
    window()->PairChart()->RefreshNow();
    EXPECT_EQ(window()->SpeedChart()->chart()->series().size(), 2);
    EXPECT_GT(window()->SpeedChart()->chart()->series()[0]->property("count").toInt(), -1);
    EXPECT_NE(window()->SpeedChart()->DataCsv().find("speed_low,speed_high,density"),
              std::string::npos);
    EXPECT_NE(window()->PairChart()->DataCsv().find("r_low,r_high,g"), std::string::npos);
}

// The curves are drawn whenever the window is seen: opened after a run or before one, after
// a second run (which replaces the first's picture, also while the window was closed), a
// sweep point, a movie frame, and at a new size.
TEST_F(Measurements, CurvesAreDrawnWheneverTheWindowIsSeen) {
    Configure();
    RunSteps("100");
    form_->ShowMeasurements();
    const Picture first = Shown();
    ExpectCurves(first, "opened after a run");

    RunSteps("300");
    const Picture second = ShownAfter(first);
    ExpectCurves(second, "a second run");
    EXPECT_FALSE(second == first) << "the first run's picture stayed";

    window()->close();
    RunSteps("200");
    form_->ShowMeasurements();
    const Picture reopened = Shown();
    ExpectCurves(reopened, "reopened after a run");
    EXPECT_FALSE(reopened == second) << "the picture from before the window was closed";

    Type(c().Edit3, "20");
    Click(c().Button5);
    TickSweep(1);
    Click(c().Button9);
    const Picture swept = ShownAfter(reopened);
    ExpectCurves(swept, "a sweep point");
    EXPECT_FALSE(swept == reopened) << "a sweep point";

    Click(c().Button7);
    TickMovie([this] { return State.MovieStepTotal >= 20; });
    Click(c().Button8);
    const Picture movie = ShownAfter(swept);
    ExpectCurves(movie, "a movie frame");
    EXPECT_FALSE(movie == swept) << "a movie frame";

    // Larger: the same curves, stretched over the larger plots.
    window()->resize(window()->size() * 2);
    const Picture larger = Shown();
    ExpectCurves(larger, "resized");
    EXPECT_GT(Extent(larger.speeds, qRgb(0, 0, 200)).width(),
              3 * Extent(movie.speeds, qRgb(0, 0, 200)).width() / 2);
    EXPECT_GT(Extent(larger.pairs, qRgb(0, 0, 200)).height(),
              3 * Extent(movie.pairs, qRgb(0, 0, 200)).height() / 2);
}

// The table's numbers are ljlab-run's for the same state and steps.
TEST_F(Measurements, TableAgreesWithLjlabRun) {
    Type(c().Edit1, "0.5");
    Configure();
    RunSteps("200");
    WriteFile("system.state", StateFileText(State, "test"));
    form_->ShowMeasurements();
    RunSteps("300");
    window()->UpdateNow();
    const std::string out = RunTool("run --load-state system.state --steps 300");
    std::istringstream lines(out);
    std::vector<std::string> header, row;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string>& cells = header.empty() ? header : row;
        cells.clear();
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) {
            cells.push_back(cell);
        }
    }
    ASSERT_EQ(header.size(), row.size());
    const auto tool = [&](const std::string& column) {
        for (std::size_t k = 0; k < header.size(); ++k) {
            if (header[k] == column) {
                return row[k].empty() ? std::string()
                                      : FormatGeneral4(std::strtod(row[k].c_str(), nullptr), '.');
            }
        }
        ADD_FAILURE() << "no column " << column;
        return std::string();
    };
    EXPECT_EQ(Value("Temperature T"), tool("temperature"));
    // 300 steps of a fluid at 0.5: long enough for an error, too short to call it reliable.
    const auto standing = [&]() {
        for (std::size_t k = 0; k < header.size(); ++k) {
            if (header[k] == "pressure_se_status") {
                return row[k];
            }
        }
        return std::string("no column");
    };
    EXPECT_EQ(standing(), "provisional");
    EXPECT_EQ(Value("Pressure P ± standard error"),
              tool("pressure") + " ± " + tool("pressure_se") + " (provisional)");
    EXPECT_EQ(Value("P/(nT)"), tool("compressibility_factor"));
    EXPECT_EQ(Value("Pflux, Pvirial (main window)"), tool("pflux") + ", " + tool("pvirial"));
    EXPECT_EQ(Value("Energy per particle E/N"), tool("energy"));
    EXPECT_EQ(Value("Unwrapped mean squared displacement"), tool("msd_unwrapped"));
    EXPECT_EQ(Value("R2(t-tm) (main window)"), tool("r2"));
}

// Load State is not offered while the movie runs (it would go on with the loaded system).
TEST_F(Measurements, LoadStateIsNotOfferedWhileTheMovieRuns) {
    Configure();
    Click(c().Button7);
    std::unique_ptr<QMenu> menu(form_->Exports().MenuFor(c().image1));
    bool found = false;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Load State…") {
            found = true;
            EXPECT_FALSE(action->isEnabled());
        }
    }
    EXPECT_TRUE(found);
    Click(c().Button8);
}

TEST_F(Measurements, MechanicalPressureSeriesGoesWithTheSweepPoints) {
    Configure();
    Type(c().Edit3, "20");
    const auto sweep = [this](int points) {
        Click(c().Button5);
        TickSweep(points);
        Click(c().Button9);
    };
    sweep(3);
    const int points = c().Series1->Count();
    ASSERT_GE(points, 3);
    ASSERT_EQ(c().MechanicalSeries->Count(), points);
    // Each is the sweep point's own mechanical pressure at the same temperature.
    const LabRow& last = form_->Commands().Record().Rows().back();
    const std::vector<QPointF>& mechanical = c().MechanicalSeries->Points();
    EXPECT_NE(std::find(mechanical.begin(), mechanical.end(),
                        QPointF(last.results.Temperature, last.results.Mechanical.Pressure)),
              mechanical.end());
    EXPECT_FALSE(c().MechanicalSeries->Visible());
    EXPECT_FALSE(form_->Chart1()->chart()->legend()->isVisible()); // as designed
    form_->Exports().ShowMechanicalPressure(true);
    QCoreApplication::processEvents();
    // With a second series the legend tells the two apart: the red chart points too.
    EXPECT_TRUE(form_->Chart1()->chart()->legend()->isVisible());
    QStringList entries;
    for (QLegendMarker* marker : form_->Chart1()->chart()->legend()->markers()) {
        if (marker->isVisible()) {
            entries << marker->label();
        }
    }
    // Short labels, so that three entries fit the chart; the data keep the full names.
    EXPECT_EQ(entries, QStringList({"(Pflux+Pvirial)/2", "pressure P"}));
    form_->Exports().ShowIdealGas(true);
    QCoreApplication::processEvents();
    entries.clear();
    for (QLegendMarker* marker : form_->Chart1()->chart()->legend()->markers()) {
        if (marker->isVisible()) {
            entries << marker->label();
        }
    }
    EXPECT_EQ(entries, QStringList({"(Pflux+Pvirial)/2", "pressure P", "nT, n = 0.05056"}));
    // The three fit the chart's width whole (Qt elides an entry that does not).
    EXPECT_EQ(LegendTexts(form_->Chart1()).join(" | ").toStdString(),
              entries.join(" | ").toStdString());
    form_->Exports().ShowIdealGas(false);
    // The data name the green series as the legend does.
    EXPECT_NE(form_->Chart1()->DataCsv().find("\npressure P,"), std::string::npos);
    Click(c().Button6);
    EXPECT_EQ(c().Series1->Count(), 0);
    EXPECT_EQ(c().MechanicalSeries->Count(), 0);
    sweep(1);
    EXPECT_GT(c().MechanicalSeries->Count(), 0);
    Type(c().Edit3, "30");
    EXPECT_EQ(c().MechanicalSeries->Count(), 0);
}

TEST_F(Measurements, SaveDialogAcceptedWithoutANameWritesNothing) {
    Configure();
    for (const QString& answer :
         {QDir::currentPath(), QDir::current().filePath(".png"), QDir::currentPath() + "/"}) {
        const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::Hidden);
        form_->SetSaveHook([&](const std::string&, const std::string&, const std::string&,
                               std::string&) { return answer.toStdString(); });
        form_->Exports().SaveImage(form_->Chart2());
        EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::Hidden), before)
            << answer.toStdString();
        EXPECT_TRUE(boxes.empty());
    }
}

} // namespace

namespace {

// The Measurements window's Equilibrate group: its fields and button, what they say they do,
// and the command they run on the window's system.
TEST_F(Measurements, EquilibratesAtTheTemperatureTyped) {
    form_->ShowMeasurements();
    MeasurementsWindow* w = window();
    ASSERT_NE(w->EquilibrateGroup(), nullptr);
    EXPECT_TRUE(w->EquilibrateButton()->isVisible());
    for (QWidget* part : std::initializer_list<QWidget*>{
             w->EquilibrateTemperature(), w->EquilibrateSteps(), w->EquilibrateButton()}) {
        EXPECT_TRUE(part->toolTip().contains("Berendsen")) << part->objectName().toStdString();
        EXPECT_TRUE(part->toolTip().contains("velocity-Verlet"));
    }
    // Before a configuration: a message, nothing else.
    w->EquilibrateButton()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Initial Configuration"));
    boxes.clear();

    Configure();
    const double time = State.Time;
    w->EquilibrateTemperature()->setText("0.5");
    w->EquilibrateSteps()->setText("300");
    w->EquilibrateButton()->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_NEAR(State.Time, time + 300 * State.TimeStep, 1e-9);
    const LabRow& row = form_->Commands().Record().Rows().back();
    EXPECT_EQ(row.kind, RecordKind::Equilibration);
    EXPECT_EQ(row.temperatureTarget, 0.5);
    EXPECT_EQ(row.inputs[6], 300);
    w->UpdateNow();
    EXPECT_EQ(Value("Shown"), "the last equilibration");
    EXPECT_TRUE(c().Button4->isEnabled()); // Run as it was: the specified controls untouched
}

} // namespace
