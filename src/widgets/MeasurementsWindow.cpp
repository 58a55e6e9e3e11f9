#include "widgets/MeasurementsWindow.h"

#include "engine/PairModel.h"
#include "measure/NumberFormat.h"
#include "measure/RunSamples.h"
#include "widgets/PointChart.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int CurvePoints = 120;
// The content is shown again at most this often (ms): live to the eye, and a movie keeps
// its frame rate.
constexpr int UpdateInterval = 100;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The temperature the Maxwell-Boltzmann curve is drawn at: the run's, or the fresh
// configuration's kinetic energy per particle.
double CurveTemperature(const MeasuredRun& run) {
    return run.hasResults ? run.results.Temperature : run.initialKinetic / run.particles;
}

} // namespace

MeasurementsWindow::MeasurementsWindow(QWidget* parent, char decimalSeparator,
                                       std::function<Content()> source)
    : QWidget(parent, Qt::Window), separator_(decimalSeparator), source_(std::move(source)),
      table_(new QTableWidget(0, 2, this)),
      speedChart_(new PointChart(this, "Speed Distribution", "speed |v|", "probability density",
                                 false, decimalSeparator)),
      pairChart_(new PointChart(this, "Pair Distribution g(r)", "distance r", "g(r)", false,
                                decimalSeparator)) {
    setObjectName("Measurements");
    setWindowTitle("Measurements");
    setAccessibleName("Measurements");
    resize(1120, 640);

    table_->setObjectName("MeasurementsTable");
    table_->setAccessibleName("Measurements of the last run");
    table_->setHorizontalHeaderLabels({"Quantity", "Value"});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);

    speedChart_->setObjectName("SpeedChart");
    speedChart_->setAccessibleName("Speed Distribution");
    pairChart_->setObjectName("PairChart");
    pairChart_->setAccessibleName("Pair Distribution g(r)");
    speeds_ = speedChart_->AddLineSeries("speeds", QPen(QColor(0, 0, 200), 2));
    maxwell_ = speedChart_->AddLineSeries("Maxwell-Boltzmann at T", QPen(QColor(220, 0, 0), 2));
    pairs_ = pairChart_->AddLineSeries("g(r)", QPen(QColor(0, 0, 200), 2));
    cutOff_ = pairChart_->AddLineSeries("cut-off 2", QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    hardCore_ = pairChart_->AddLineSeries("hard core", QPen(QColor(0, 140, 0), 1, Qt::DashDotLine));
    for (PointChart* chart : {speedChart_, pairChart_}) {
        chart->setMinimumSize(420, 280);
        chart->SetAxesStartAtZero(true);
    }

    auto* charts = new QVBoxLayout;
    charts->addWidget(speedChart_);
    charts->addWidget(pairChart_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(charts, 1);

    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(UpdateInterval);
    QObject::connect(&updateTimer_, &QTimer::timeout, this, [this] { UpdateNow(); });
}

void MeasurementsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (visibility_) {
        visibility_(true);
    }
}

void MeasurementsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer_.stop();
    if (visibility_) {
        visibility_(false);
    }
}

void MeasurementsWindow::ScheduleUpdate() {
    if (!updateTimer_.isActive()) {
        updateTimer_.start();
    }
}

void MeasurementsWindow::UpdateNow() {
    updateTimer_.stop();
    const Content content = source_();
    ShowTable(*content.run);
    ShowSpeeds(*content.run, *content.samples);
    ShowPairs(*content.run, *content.samples);
    ++updates_;
}

void MeasurementsWindow::ShowTable(const MeasuredRun& run) {
    const std::vector<MeasurementRow> rows = MeasurementRows(run, separator_);
    const bool grows = table_->rowCount() != static_cast<int>(rows.size());
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int k = 0; k < table_->rowCount(); ++k) {
        const MeasurementRow& row = rows[static_cast<std::size_t>(k)];
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem* item = table_->item(k, column);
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

void MeasurementsWindow::ShowSpeeds(const MeasuredRun& run, const RunSamples& samples) {
    const Histogram& h = samples.Speeds();
    const std::vector<double> density = DensityPerBin(h);
    const double width = h.BinWidth();
    std::vector<QPointF> steps;
    for (std::size_t b = 0; b < density.size(); ++b) {
        steps.emplace_back(width * static_cast<double>(b), density[b]);
        steps.emplace_back(width * static_cast<double>(b + 1), density[b]);
    }
    speeds_->SetPoints(std::move(steps));
    const double T = CurveTemperature(run);
    std::vector<QPointF> curve;
    for (int k = 0; k <= CurvePoints && T > 0 && h.high > 0; ++k) {
        const double v = h.high * k / CurvePoints;
        curve.emplace_back(v, MaxwellBoltzmann2D(v, T));
    }
    maxwell_->SetPoints(std::move(curve));
    speedChart_->setToolTip(
        QStringLiteral("<b>Speed Distribution</b><br>The speeds |v| of all particles over %1 "
                       "snapshot(s), as a probability density (bins of %2), with the "
                       "two-dimensional Maxwell-Boltzmann density f(v) = (v/T) exp(-v²/2T) at "
                       "the measured temperature. %3% of the speeds lie beyond the chart.")
            .arg(Text(FormatGeneral4(h.samples, separator_)),
                 Text(FormatGeneral4(width, separator_)),
                 Text(FormatGeneral4(h.total > 0 ? 100 * h.beyond / h.total : 0, separator_))));
    speedChart_->SetDataTable(
        [h, T] { return std::string(SpeedTableHeader) + "\n" + SpeedTableRows(h, T); });
}

void MeasurementsWindow::ShowPairs(const MeasuredRun& run, const RunSamples& samples) {
    const Histogram& h = samples.Distances();
    const double area = static_cast<double>(run.boxWidth) * run.boxHeight;
    const std::vector<double> g = PairDistribution(h, run.particles, area);
    const double width = h.BinWidth();
    std::vector<QPointF> line;
    double top = 1;
    for (std::size_t b = 0; b < g.size(); ++b) {
        line.emplace_back(width * (static_cast<double>(b) + 0.5), g[b]);
        top = std::max(top, g[b]);
    }
    pairs_->SetPoints(std::move(line));
    const auto mark = [&](PointSeries* series, double r, const QString& name) {
        const bool inside = r > 0 && r < h.high;
        series->SetPoints(inside ? std::vector<QPointF>{{r, 0}, {r, top}} : std::vector<QPointF>{});
        series->Shown()->setName(name + Text(FormatGeneral4(r, separator_)));
    };
    mark(cutOff_, CutOffDistance, "cut-off r = ");
    mark(hardCore_, run.radius, "hard core r = ");
    pairChart_->setToolTip(
        QStringLiteral(
            "<b>Pair Distribution g(r)</b><br>How much more often than in an ideal "
            "gas two particles are found a distance r apart, over %1 snapshot(s) (one in "
            "every 10 steps), up "
            "to half the shorter box side (bins of %2). A gas stays near 1 beyond "
            "the core; a liquid shows a first peak near 1.1 and rings after it. The "
            "dashed lines mark the potential's cut-off and the hard-core radius.")
            .arg(Text(FormatGeneral4(h.samples, separator_)),
                 Text(FormatGeneral4(width, separator_))));
    const int n = run.particles;
    pairChart_->SetDataTable(
        [h, n, area] { return std::string(PairTableHeader) + "\n" + PairTableRows(h, n, area); });
}
