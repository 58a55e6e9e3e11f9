/*
 * Shows the measurements of a run as a table and two line charts, beside a small form that hands
 * its two texts to a callback. ScheduleUpdate starts a single-shot timer; when it fires, UpdateNow
 * asks source_ for one Content and passes it through ShowTable, ShowSpeeds and ShowPairs before
 * drawing both charts. The source must return two non-null pointers whose objects live through
 * that call. Hiding the window drops a waiting update and tells the visibility listener.
 */
#include "widgets/MeasurementsWindow.h"

#include "engine/PairModel.h"
#include "measure/MeasurementCurves.h"
#include "measure/NumberFormat.h"
#include "measure/RunSamples.h"
#include "widgets/PointChart.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The content is shown again at most this often (ms): live to the eye, and a movie keeps
// its frame rate.
constexpr int UpdateInterval = 100;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// What the Equilibrate group does, for its tooltips.
constexpr char EquilibrateTip[] =
    "Runs the given steps with the velocities scaled after each towards T (Berendsen's weak "
    "coupling, time constant 0.1), then takes the energies reached as the reference: the runs "
    "that follow are plain velocity-Verlet again, their energy conserved at that temperature. "
    "A row \"Equilibration\" goes into the lab record.";

} // namespace

MeasurementsWindow::MeasurementsWindow(QWidget* parent, char decimalSeparator,
                                       std::function<Content()> source)
    : QWidget(parent, Qt::Window), separator_(decimalSeparator), source_(std::move(source)),
      table_(new QTableWidget(0, 2, this)),
      speedChart_(new PointChart(this,
                                 QCoreApplication::translate("Measurements", "Speed Distribution"),
                                 QCoreApplication::translate("Measurements", "speed |v|"),
                                 QCoreApplication::translate("Measurements", "probability density"),
                                 false, decimalSeparator)),
      pairChart_(new PointChart(
          this, QCoreApplication::translate("Measurements", "Pair Distribution g(r)"),
          QCoreApplication::translate("Measurements", "distance r"), "g(r)", false,
          decimalSeparator)) {
    setObjectName("Measurements");
    setWindowTitle(QCoreApplication::translate("Measurements", "Measurements"));
    setAccessibleName(windowTitle());
    resize(1120, 640);

    table_->setObjectName("MeasurementsTable");
    table_->setAccessibleName(
        QCoreApplication::translate("Measurements", "Measurements of the last run"));
    table_->setHorizontalHeaderLabels({QCoreApplication::translate("Measurements", "Quantity"),
                                       QCoreApplication::translate("Measurements", "Value")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);

    speedChart_->setObjectName("SpeedChart");
    speedChart_->setAccessibleName(
        QCoreApplication::translate("Measurements", "Speed Distribution"));
    pairChart_->setObjectName("PairChart");
    pairChart_->setAccessibleName(
        QCoreApplication::translate("Measurements", "Pair Distribution g(r)"));
    speeds_ = speedChart_->AddLineSeries(QCoreApplication::translate("Measurements", "speeds"),
                                         QPen(QColor(0, 0, 200), 2));
    maxwell_ = speedChart_->AddLineSeries(
        QCoreApplication::translate("Measurements", "Maxwell-Boltzmann at T"),
        QPen(QColor(220, 0, 0), 2));
    pairs_ = pairChart_->AddLineSeries("g(r)", QPen(QColor(0, 0, 200), 2));
    cutOff_ = pairChart_->AddLineSeries("cut-off 2", QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    hardCore_ = pairChart_->AddLineSeries(QCoreApplication::translate("Measurements", "hard core"),
                                          QPen(QColor(0, 140, 0), 1, Qt::DashDotLine));
    // SetAxesStartAtZero stores a flag that the chart reads the next time it fits its axes, so the
    // setting shows from the next refresh on.
    for (PointChart* chart : {speedChart_, pairChart_}) {
        chart->setMinimumSize(420, 280);
        chart->SetAxesStartAtZero(true);
    }

    auto* charts = new QVBoxLayout;
    charts->addWidget(speedChart_);
    charts->addWidget(pairChart_);
    auto* left = new QVBoxLayout;
    left->addWidget(table_, 1);
    left->addWidget(MakeEquilibrateGroup());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(charts, 1);

    // Single-shot, so that after firing the timer stays idle until ScheduleUpdate starts it again:
    // without new requests the window does no work.
    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(UpdateInterval);
    QObject::connect(&updateTimer_, &QTimer::timeout, this, [this] { UpdateNow(); });
}

// Builds the form and keeps its fields in members. The caller puts the returned group into a
// layout; ownership runs through Qt's parents, from the window to the group to its fields.
QGroupBox* MeasurementsWindow::MakeEquilibrateGroup() {
    equilibrateGroup_ = new QGroupBox("Equilibrate at a temperature", this);
    equilibrateGroup_->setObjectName("EquilibrateGroup");
    equilibrateGroup_->setToolTip(EquilibrateTip);
    temperature_ = new QLineEdit("1", equilibrateGroup_);
    temperature_->setObjectName("EquilibrateTemperature");
    temperature_->setAccessibleName("Equilibrate at T");
    temperature_->setToolTip("The temperature T = <K>/N to bring the system to (above 0, at "
                             "most 100). " +
                             QString(EquilibrateTip));
    steps_ = new QLineEdit("5000", equilibrateGroup_);
    steps_->setObjectName("EquilibrateSteps");
    steps_->setAccessibleName("Equilibration steps");
    steps_->setToolTip("How many time steps the coupling runs (a positive whole number). " +
                       QString(EquilibrateTip));
    equilibrateButton_ = new QPushButton("Equilibrate", equilibrateGroup_);
    equilibrateButton_->setObjectName("EquilibrateButton");
    equilibrateButton_->setToolTip(EquilibrateTip);
    for (QLineEdit* field : {temperature_, steps_}) {
        field->setMaximumWidth(90);
    }
    auto* row = new QHBoxLayout(equilibrateGroup_);
    row->addWidget(new QLabel("Equilibrate at T", equilibrateGroup_));
    row->addWidget(temperature_);
    row->addWidget(new QLabel("for", equilibrateGroup_));
    row->addWidget(steps_);
    row->addWidget(new QLabel("steps", equilibrateGroup_));
    row->addWidget(equilibrateButton_);
    row->addStretch(1);
    // The two texts go out as typed, so parsing them and holding them to the ranges named in the
    // tooltips is the callback's task. Until SetEquilibrate has given a callback a click does
    // nothing; the test is needed because calling an empty std::function throws.
    QObject::connect(equilibrateButton_, &QPushButton::clicked, this, [this] {
        if (equilibrate_) {
            equilibrate_(temperature_->text().toStdString(), steps_->text().toStdString());
        }
    });
    return equilibrateGroup_;
}

void MeasurementsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The listener is optional, and an empty std::function must not be called.
    if (visibility_) {
        visibility_(true);
    }
}

void MeasurementsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Stopped before the listener hears of the hiding, so that an update requested while the
    // window was open is not drawn for a hidden one.
    updateTimer_.stop();
    if (visibility_) {
        visibility_(false);
    }
}

void MeasurementsWindow::ScheduleUpdate() {
    // A running timer is left alone: restarting it would push the update back with each request,
    // and a steady stream of them could hold it off for good. Requests at 0, 30 and 90 ms thus
    // give one update at about 100 ms, with the content of that moment.
    if (!updateTimer_.isActive()) {
        updateTimer_.start();
    }
}

void MeasurementsWindow::UpdateNow() {
    // A direct call also serves a request still waiting, which would otherwise show the content a
    // second time.
    updateTimer_.stop();
    // Pulled once, so that the table and both charts are made from the same run.
    const Content content = source_();
    ShowTable(*content.run);
    ShowSpeeds(*content.run, *content.samples);
    ShowPairs(*content.run, *content.samples);
    // Drawn at once: the updates are already spaced, and a window just opened shows its
    // curves with its first paint.
    speedChart_->RefreshNow();
    pairChart_->RefreshNow();
    ++updates_;
}

void MeasurementsWindow::ShowTable(const MeasuredRun& run) {
    const std::vector<MeasurementRow> rows = MeasurementRows(run, separator_);
    // True for any change in the number of rows, a smaller one too. It has to be taken before
    // setRowCount makes the two counts equal.
    const bool grows = table_->rowCount() != static_cast<int>(rows.size());
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int k = 0; k < table_->rowCount(); ++k) {
        const MeasurementRow& row = rows[static_cast<std::size_t>(k)];
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem* item = table_->item(k, column);
            // A cell not filled before has no item. The new one belongs to the table after
            // setItem; later updates change its text in place instead of building the table again.
            // Rows cut off by setRowCount lose their items with them.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table_->setItem(k, column, item);
            }
            item->setText(Text(column == 0 ? row.name : row.value));
            item->setToolTip(Text(row.tip));
        }
    }
    if (grows) {
        table_->resizeColumnToContents(0);
    }
}

namespace {

std::vector<QPointF> Points(const CurvePoints& points) {
    // The order of the points is kept, since PointSeries::SetPoints takes them with X ascending
    // and does not sort.
    std::vector<QPointF> shown;
    shown.reserve(points.size());
    for (const auto& [x, y] : points) {
        shown.emplace_back(x, y);
    }
    return shown;
}

} // namespace

void MeasurementsWindow::ShowSpeeds(const MeasuredRun& run, const RunSamples& samples) {
    const Histogram& h = samples.Speeds();
    // Both curves are computed from this one histogram, so the measured steps and the theoretical
    // curve belong to the same samples.
    speeds_->SetPoints(Points(SpeedSteps(h)));
    maxwell_->SetPoints(Points(MaxwellCurve(run, h)));
    // The note is plain text put into a rich-text tooltip, so it is escaped: a less-than sign in
    // it could otherwise be read as the start of a tag.
    speedChart_->setToolTip(QStringLiteral("<b>%1</b><br>").arg(speedChart_->accessibleName()) +
                            Text(SpeedChartNote(h, separator_)).toHtmlEscaped());
    const double T = CurveTemperature(run);
    // The lambda owns copies of the histogram and of T, because it runs later, when the chart's
    // data are asked for, and the samples may have changed by then. The table text is not built at
    // each update, yet it matches the curves last shown.
    speedChart_->SetDataTable(
        [h, T] { return std::string(SpeedTableHeader) + "\n" + SpeedTableRows(h, T); });
}

void MeasurementsWindow::ShowPairs(const MeasuredRun& run, const RunSamples& samples) {
    const Histogram& h = samples.Distances();
    // One factor is made a double first, so that the product is formed in floating point and
    // cannot overflow an integer type.
    const double area = static_cast<double>(run.boxWidth) * run.boxHeight;
    const CurvePoints line = PairLine(run, h);
    pairs_->SetPoints(Points(line));
    // Places one marker and writes its r into the series name, so that the value can be read from
    // the legend. PairMark also takes the g(r) line, which must therefore be computed first.
    const auto mark = [&](PointSeries* series, double r, const QString& name) {
        series->SetPoints(Points(PairMark(line, h, r)));
        series->Shown()->setName(name + Text(FormatGeneral4(r, separator_)));
    };
    mark(cutOff_, CutOffDistance, QCoreApplication::translate("Measurements", "cut-off r = "));
    // The radius comes from the run, so this marker can move from one update to the next, while
    // the cut-off is a constant.
    mark(hardCore_, run.radius, QCoreApplication::translate("Measurements", "hard core r = "));
    pairChart_->setToolTip(QStringLiteral("<b>%1</b><br>").arg(pairChart_->accessibleName()) +
                           Text(PairChartNote(h, separator_)).toHtmlEscaped());
    // Copied out of the run, like the area above, because the lambda outlives the reference.
    const int n = run.particles;
    pairChart_->SetDataTable(
        [h, n, area] { return std::string(PairTableHeader) + "\n" + PairTableRows(h, n, area); });
}
