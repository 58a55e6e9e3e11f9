/*
 * Keeps point series sorted by X and shows them in a Qt chart whose axes follow the visible
 * points. A change marks its series dirty and calls back into the chart, which starts a 40 ms
 * timer; RefreshNow then fits the axes and afterwards copies the points over, because thinning
 * needs the fitted range and the plot's size. Legend entries are worked out apart from this, in
 * UpdateLegend. DataCsv reads the stored points, not the shown ones, so thinning does not reach
 * the exported data.
 */
#include "widgets/PointChart.h"

#include "formats/ChartData.h"
#include "plot/ChartRules.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
// Exactly 2000 points are still shown in full; thinning begins with the 2001st.
constexpr std::size_t DecimateAbove = 2000;
constexpr int MaxTicks = 6;
} // namespace

// The ranges start inverted, low at plus infinity and high at minus infinity, so that the first
// finite point sets all four limits through min and max with no special case.
PointSeries::PointSeries(QXYSeries* shown, std::function<void()> changed)
    : shown_(shown), changed_(std::move(changed)), xMin_(Infinity), xMax_(-Infinity),
      yMin_(Infinity), yMax_(-Infinity) {}

void PointSeries::Widen(const QPointF& p) {
    // A point with one coordinate that is not finite is left out whole, as Refresh does too, so
    // the axes cover just the points that can be drawn.
    if (std::isfinite(p.x()) && std::isfinite(p.y())) {
        xMin_ = std::min(xMin_, p.x());
        xMax_ = std::max(xMax_, p.x());
        yMin_ = std::min(yMin_, p.y());
        yMax_ = std::max(yMax_, p.y());
    }
}

void PointSeries::AddXY(double x, double y) {
    const QPointF point(x, y);
    // An equal X is appended too, so points with the same X keep the order in which they came.
    // With X values 1, 2, 2 stored, another 2 goes to the end, while 1.5 takes the slower branch
    // and lands before the first 2.
    if (points_.empty() || points_.back().x() <= x) {
        points_.push_back(point);
    } else {
        points_.insert(InsertionPoint(points_.begin(), points_.end(), x,
                                      [](const QPointF& p) { return p.x(); }),
                       point);
        // Points behind the new one have moved up, so done_ no longer marks off what the shown
        // series holds; the next Refresh must start over.
        onlyAppended_ = false;
    }
    Widen(point);
    dirty_ = true;
    changed_();
}

void PointSeries::Clear() {
    points_.clear();
    dropped_ = 0;
    xMin_ = yMin_ = Infinity;
    xMax_ = yMax_ = -Infinity;
    // Without this, a series cleared and refilled past its old length before the next refresh
    // would look like one that was merely appended to, and the old points would stay on screen.
    onlyAppended_ = false;
    dirty_ = true;
    changed_();
}

void PointSeries::SetPoints(std::vector<QPointF> points) {
    // The caller vouches for ascending X. AddXY relies on it, both when it compares with the last
    // point and when it searches for the place to insert. The dropped count stays as it was,
    // unlike in Clear.
    points_ = std::move(points);
    xMin_ = yMin_ = Infinity;
    xMax_ = yMax_ = -Infinity;
    for (const QPointF& p : points_) {
        Widen(p);
    }
    onlyAppended_ = false;
    dirty_ = true;
    changed_();
}

void PointSeries::SetVisible(bool visible) {
    if (shown_->isVisible() != visible) {
        shown_->setVisible(visible);
        // No point has changed, but the axes must be fitted again because VisibleExtent skips
        // hidden series.
        dirty_ = true;
        changed_();
    }
}

bool PointSeries::Visible() const {
    return shown_->isVisible();
}

bool PointSeries::TakesCell(const QPointF& p) {
    // One cell more than the plot has pixels each way, so that a point on the high edge has a cell
    // of its own. In a plot 400 wide and 300 high over x from 0 to 10, x = 5 gives column 200 and
    // x = 10 gives column 400, the last of 401.
    const int w = plot_.width() + 1, h = plot_.height() + 1;
    const double fx = (p.x() - range_.xLow) / (range_.xHigh - range_.xLow) * plot_.width();
    const double fy = (p.y() - range_.yLow) / (range_.yHigh - range_.yLow) * plot_.height();
    // Clamped while still a double: a point outside the range counts for the edge cell, and the
    // cast to int stays within bounds.
    const int cx = static_cast<int>(std::clamp(fx, 0.0, double(w - 1)));
    const int cy = static_cast<int>(std::clamp(fy, 0.0, double(h - 1)));
    // Cells are numbered column by column. With h = 301, column 200 and row 150 give 200 * 301 +
    // 150 = 60350.
    const std::size_t cell = static_cast<std::size_t>(cx) * h + cy;
    if (taken_[cell]) {
        return false;
    }
    taken_[cell] = true;
    return true;
}

void PointSeries::Refresh(const Extent& range, QSize plot) {
    dirty_ = false;
    const double width = range.xHigh - range.xLow, height = range.yHigh - range.yLow;
    // Besides many points, thinning needs a range of finite, positive width and height and a plot
    // with an area, since TakesCell divides by the range.
    const bool decimate = points_.size() > DecimateAbove && width > 0 && height > 0 &&
                          std::isfinite(width) && std::isfinite(height) && !plot.isEmpty();
    // The points shown so far can stay if nothing was inserted or replaced and the thinning mode
    // is the same. Thinned points also depend on the range and the plot; unthinned ones are in
    // axis coordinates and survive a change of either. Growing from 1500 to 2500 points switches
    // thinning on, so everything is done again once.
    const bool incremental = onlyAppended_ && done_ <= points_.size() && decimate == decimating_ &&
                             (!decimate || (range == range_ && plot == plot_));
    if (!incremental) {
        done_ = 0;
        decimating_ = decimate;
        range_ = range;
        plot_ = plot;
        // Flags for all cells, cleared: 401 * 301 = 120701 for a plot of 400 by 300. On an
        // incremental refresh they are kept, so that new points still find the cells taken
        // earlier.
        taken_.assign(
            decimate ? static_cast<std::size_t>(plot.width() + 1) * (plot.height() + 1) : 0, false);
    }
    QList<QPointF> added;
    for (std::size_t k = done_; k < points_.size(); ++k) {
        const QPointF& p = points_[k];
        if (std::isfinite(p.x()) && std::isfinite(p.y()) && (!decimate || TakesCell(p))) {
            added.append(p);
        }
    }
    if (incremental) {
        if (!added.isEmpty()) {
            shown_->append(added);
        }
    } else {
        // Done even with an empty list, which is how a cleared series disappears from the chart.
        shown_->replace(added);
    }
    done_ = points_.size();
    onlyAppended_ = true;
}

namespace {

QCategoryAxis* TickAxis(const QString& title) {
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    // Puts each label at its tick instead of in the middle between two ticks, the way a category
    // axis would do it by default.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

// The plot area and its right margin (the room the bottom labels take from it), or a guess
// from the widget's size before the chart has been laid out at it (the view sizes its chart
// when it is first shown).
QSizeF PlotWithMargin(const QChartView& view) {
    // Adding the right margin back gives a width that does not depend on the margin set at
    // present: a plot 500 wide with a margin of 15 counts as 515. Before the layout matches the
    // view, a view of 420 by 280 is taken to have a plot of 340 by 170.
    const QSizeF plot = view.chart()->plotArea().size();
    if (view.chart()->size().toSize() == view.size() && plot.width() > 20 && plot.height() > 20) {
        return plot + QSizeF(view.chart()->margins().right(), 0);
    }
    return QSizeF(std::max(view.width() - 80, 60), std::max(view.height() - 110, 40));
}

} // namespace

PointChart::PointChart(QWidget* parent, const QString& title, const QString& bottomAxisTitle,
                       const QString& leftAxisTitle, bool legendVisible, char decimalSeparator)
    : QChartView(parent), axisX_(TickAxis(bottomAxisTitle)), axisY_(TickAxis(leftAxisTitle)),
      separator_(decimalSeparator), legendVisible_(legendVisible) {
    QChart* chart = this->chart(); // the view's own chart (a replaced one would leak)
    chart->setTitle(title);
    chart->legend()->setVisible(legendVisible);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    setRenderHint(QPainter::Antialiasing, false);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(40);
    QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshNow(); });
    // Gives the axes and the stored ticks a first state before there is a series.
    FitAxes();
}

PointSeries* PointChart::AddSeries(const SeriesStyle& style) {
    auto* shown = new QScatterSeries;
    shown->setName(style.title);
    shown->setColor(style.color);
    shown->setBorderColor(style.color);
    shown->setMarkerShape(style.shape);
    shown->setMarkerSize(style.markerSize);
    shown->setPointLabelsVisible(false);
    // The chart must hold the series before axes can be attached to it. It owns the Qt series from
    // here on; the PointSeries made below keeps a plain pointer to it.
    chart()->addSeries(shown);
    shown->attachAxis(axisX_);
    shown->attachAxis(axisY_);
    if (style.ownLegendEntry) {
        ownLegend_.push_back(shown);
        UpdateLegend();
    }
    if (style.entryWithOthers) {
        withOthers_.push_back(shown);
        UpdateLegend();
    }
    // Held by unique_ptr, so the pointer returned stays valid when the vector grows.
    series_.push_back(std::make_unique<PointSeries>(shown, [this] { ScheduleRefresh(); }));
    return series_.back().get();
}

PointSeries* PointChart::AddLineSeries(const QString& title, const QPen& pen) {
    auto* shown = new QLineSeries;
    shown->setName(title);
    shown->setPen(pen);
    chart()->addSeries(shown);
    shown->attachAxis(axisX_);
    shown->attachAxis(axisY_);
    ownLegend_.push_back(shown);
    series_.push_back(std::make_unique<PointSeries>(shown, [this] { ScheduleRefresh(); }));
    UpdateLegend();
    return series_.back().get();
}

void PointChart::UpdateLegend() {
    const auto ownEntry = [this](const QAbstractSeries* series) {
        return series == referenceLine_ ||
               std::find(ownLegend_.begin(), ownLegend_.end(), series) != ownLegend_.end();
    };
    const auto withOthers = [this](const QAbstractSeries* series) {
        return std::find(withOthers_.begin(), withOthers_.end(), series) != withOthers_.end();
    };
    // Two passes are needed. The first decides which entries show in their own right and whether
    // there are any; the second gives the entries marked as withOthers_ their state, which depends
    // on that result. A main series alone in a chart without a legend thus gets no entry, but
    // gains one once a reference line is shown.
    bool any = legendVisible_;
    for (QLegendMarker* marker : chart()->legend()->markers()) {
        const bool shown =
            marker->series()->isVisible() && (legendVisible_ || ownEntry(marker->series()));
        marker->setVisible(shown);
        any = any || shown;
    }
    for (QLegendMarker* marker : chart()->legend()->markers()) {
        if (withOthers(marker->series())) {
            marker->setVisible(any && marker->series()->isVisible());
        }
        if (const auto label = legendLabels_.find(marker->series()); label != legendLabels_.end()) {
            marker->setLabel(label->second);
        }
    }
    chart()->legend()->setVisible(any);
}

void PointChart::ScheduleRefresh() {
    // The timer is not restarted, so points arriving without a pause cannot postpone the refresh.
    if (!refreshTimer_.isActive()) {
        refreshTimer_.start();
    }
}

void PointChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    resized_ = true; // the ticks that fit follow the plot's size
    ScheduleRefresh();
}

void PointChart::RefreshNow() {
    refreshTimer_.stop();
    const bool changed = std::any_of(series_.begin(), series_.end(),
                                     [](const auto& series) { return series->Dirty(); });
    // A resize leaves all series clean but still calls for new ticks, hence the second flag.
    if (!changed && !resized_) {
        return;
    }
    resized_ = false;
    // First the axes, then the plot's size: FitAxes changes labels and margins and with them the
    // plot area.
    const PointSeries::Extent range = FitAxes();
    const QSize plot = chart()->plotArea().size().toSize();
    // Clean series are included, because a change of range or size outdates the thinning of those
    // too.
    for (auto& series : series_) {
        series->Refresh(range, plot);
    }
}

void PointChart::ShowTicks(QCategoryAxis* axis, const AxisTicks& ticks, AxisTicks& shown) {
    if (ticks.values == shown.values && ticks.labels == shown.labels &&
        !axis->categoriesLabels().isEmpty()) {
        return;
    }
    shown = ticks;
    // Old categories go first, since QCategoryAxis refuses a label it already has and a value not
    // above its last one. The loop runs over a copy of the list, so removing is allowed.
    for (const QString& label : axis->categoriesLabels()) {
        axis->remove(label);
    }
    axis->setStartValue(ticks.low);
    for (std::size_t k = 0; k < ticks.values.size(); ++k) {
        axis->append(QString::fromStdString(ticks.labels[k]), ticks.values[k]);
    }
    axis->setRange(ticks.low, ticks.high);
}

PointSeries::Extent PointChart::VisibleExtent() const {
    // An inverted, empty range. Series without finite points have the same bounds and so change
    // nothing in min and max; with no visible point at all the result stays inverted.
    PointSeries::Extent all{Infinity, -Infinity, Infinity, -Infinity};
    for (const auto& series : series_) {
        if (!series->Visible()) {
            continue;
        }
        const PointSeries::Extent e = series->Bounds();
        all = {std::min(all.xLow, e.xLow), std::max(all.xHigh, e.xHigh), std::min(all.yLow, e.yLow),
               std::max(all.yHigh, e.yHigh)};
    }
    return all;
}

void PointChart::LayOut() {
    if (QGraphicsLayout* layout = chart()->layout()) {
        layout->activate(); // only when something changed since the last layout
    }
}

namespace {

// The right margin that leaves room for the right half of the last bottom label, which is
// centred on the plot's right edge.
int RightMargin(const QFont& font, const AxisTicks& x) {
    const QString last = QString::fromStdString(x.labels.empty() ? "" : x.labels.back());
    // Half the label plus 2 pixels: a last label 30 wide asks for 17, and no label at all for 2.
    return QFontMetrics(font).horizontalAdvance(last) / 2 + 2;
}

} // namespace

PointSeries::Extent PointChart::FitAxes() {
    const PointSeries::Extent all = VisibleExtent();
    const QFont xFont = axisX_->labelsFont(), yFont = axisY_->labelsFont();
    const QFontMetricsF xMetrics(xFont), yMetrics(yFont);
    const auto widthIn = [](const QFontMetricsF& metrics) {
        return [&metrics](const std::string& label) {
            return metrics.horizontalAdvance(QString::fromStdString(label));
        };
    };
    // The plot's height owes nothing to the labels' texts: the side ticks come first, from
    // the present layout.
    LayOut();
    const double height = PlotWithMargin(*this).height();
    AxisTicks y = ChooseTicks(all.yLow, all.yHigh, MaxTicks, separator_, [&](const auto& t) {
        return LabelsFit(t, height, false, yMetrics.height(), widthIn(yMetrics));
    });
    if (startAtZero_) {
        StartAtZero(y, all.yLow);
    }
    ShowTicks(axisY_, y, ticksY_);
    // With the side labels laid out, the plot's width owes the bottom labels only the right
    // margin: each choice is judged at the width it leaves itself, so that the ticks do not
    // depend on the labels shown before.
    LayOut();
    const double width = PlotWithMargin(*this).width();
    // Each candidate is measured against the plot left by its own last label: of a full width of
    // 515, a label 30 wide leaves 515 - 17 = 498.
    AxisTicks x = ChooseTicks(all.xLow, all.xHigh, MaxTicks, separator_, [&](const auto& t) {
        return LabelsFit(t, width - RightMargin(xFont, t), true, xMetrics.height(),
                         widthIn(xMetrics));
    });
    if (startAtZero_) {
        StartAtZero(x, all.xLow);
    }
    ShowTicks(axisX_, x, ticksX_);
    // Comes after ShowTicks for the bottom axis, because the line's ends are read from ticksX_.
    PlaceReferenceLine();
    // Set only when it differs, so that an unchanged margin asks for no new layout. The layout
    // that follows settles the plot area, which RefreshNow reads next.
    if (const int right = RightMargin(xFont, x); chart()->margins().right() != right) {
        chart()->setMargins(QMargins(2, 2, right, 2));
    }
    LayOut();
    return {x.low, x.high, y.low, y.high};
}

void PointChart::ShowReferenceLine(const QString& title, double slope) {
    // Made on the first call and reused, with a new title and slope, on later ones. The line is
    // not in series_, so neither the axes nor DataCsv take account of it.
    if (!referenceLine_) {
        referenceLine_ = new QLineSeries;
        referenceLine_->setPen(QPen(QColor(0, 0, 160), 2, Qt::DashLine));
        chart()->addSeries(referenceLine_);
        referenceLine_->attachAxis(axisX_);
        referenceLine_->attachAxis(axisY_);
    }
    referenceLine_->setName(title);
    referenceSlope_ = slope;
    UpdateLegend(); // only the line gets an entry when the chart had no legend of its own
    PlaceReferenceLine();
}

void PointChart::SetLegendLabel(const QAbstractSeries* series, const QString& label) {
    legendLabels_[series] = label;
    UpdateLegend();
}

void PointChart::HideReferenceLine() {
    if (!referenceLine_) {
        return;
    }
    // removeSeries hands ownership back, so the line is deleted here. Its label is erased too, as
    // a later series could get the same address and inherit it. The pointer must be null before
    // UpdateLegend compares series with it.
    chart()->removeSeries(referenceLine_);
    legendLabels_.erase(referenceLine_);
    delete referenceLine_;
    referenceLine_ = nullptr;
    UpdateLegend();
}

void PointChart::PlaceReferenceLine() {
    if (referenceLine_ && !std::isfinite(referenceSlope_)) {
        referenceLine_->clear(); // no slope to draw (the density typed is not a number)
    } else if (referenceLine_) {
        const double low = ticksX_.low, high = ticksX_.high;
        // Two points are enough for a straight line: slope 2 over an axis from 0 to 5 gives (0, 0)
        // and (5, 10).
        referenceLine_->replace(
            QList<QPointF>{{low, referenceSlope_ * low}, {high, referenceSlope_ * high}});
    }
}

std::string PointChart::DataCsv() const {
    // A table set by SetDataTable replaces the points entirely, hidden or visible.
    if (dataTable_) {
        return dataTable_();
    }
    std::vector<ChartSeriesData> data;
    for (const auto& series : series_) {
        if (!series->Visible()) {
            continue;
        }
        const QString title = series->Shown()->name();
        ChartSeriesData& d = data.emplace_back();
        d.name = (title.isEmpty() ? axisY_->titleText() : title).toStdString();
        d.dropped = series->Dropped();
        // Takes the stored points in full, including those that thinning or a value that is not
        // finite keeps off the screen.
        for (const QPointF& p : series->Points()) {
            d.points.emplace_back(p.x(), p.y());
        }
    }
    return ChartCsv(data);
}
