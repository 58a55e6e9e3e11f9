/*
 * Keeps each series' points in a sorted vector and copies them to Qt Charts in batches. AddXY and
 * Clear change the vector, the running bounds and the dirty flag, then call back into the chart,
 * which starts a single-shot timer. When it fires, RefreshNow fits both axes to the joint bounds
 * of the series and passes that range to every Refresh, which fills the visible QScatterSeries.
 */
#include "ui/PointChart.h"

#include <QChart>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int DecimateAbove = 2000;
} // namespace

PointSeries::PointSeries(QScatterSeries* shown, std::function<void()> changed)
    : shown_(shown), changed_(std::move(changed)), xMin_(Infinity), xMax_(-Infinity),
      yMin_(Infinity), yMax_(-Infinity) {}

void PointSeries::Widen(const QPointF& p) {
    // A point with NaN or infinity stays in the vector and is counted, but must not reach the
    // bounds: one infinite value would ruin the axis range for good.
    if (std::isfinite(p.x()) && std::isfinite(p.y())) {
        xMin_ = std::min(xMin_, p.x());
        xMax_ = std::max(xMax_, p.x());
        yMin_ = std::min(yMin_, p.y());
        yMax_ = std::max(yMax_, p.y());
    }
}

void PointSeries::AddXY(double x, double y) {
    const QPointF point(x, y);
    // An equal X also takes this branch, so points with the same X keep their order of arrival.
    if (points_.empty() || points_.back().x() <= x) {
        points_.push_back(point);
    } else {
        // Walks back from the end past every greater X. With X values 1, 2, 2, 5, a new 2 lands
        // just before the 5.
        auto at = points_.end();
        while (at != points_.begin() && std::prev(at)->x() > x) {
            --at;
        }
        points_.insert(at, point);
    }
    Widen(point);
    dirty_ = true;
    changed_();
}

void PointSeries::Clear() {
    points_.clear();
    // Inverted bounds mean "no points"; WithMargin turns them into the axis range 0 to 1.
    xMin_ = yMin_ = Infinity;
    xMax_ = yMax_ = -Infinity;
    dirty_ = true;
    changed_();
}

void PointSeries::Refresh(const Extent& range, QSize plot) {
    dirty_ = false;
    QList<QPointF> shown;
    const double width = range.xHigh - range.xLow, height = range.yHigh - range.yLow;
    const bool decimate = points_.size() > DecimateAbove && width > 0 && height > 0 &&
                          std::isfinite(width) && std::isfinite(height) && !plot.isEmpty();
    // One more cell than pixels each way, because a point at the upper end of the range maps to
    // exactly plot.width() or plot.height().
    const int w = plot.width() + 1, h = plot.height() + 1;
    std::vector<bool> taken(decimate ? static_cast<std::size_t>(w) * h : 0);
    for (const QPointF& p : points_) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            continue;
        }
        if (decimate) {
            // For a range of 0 to 10 on a plot 200 pixels wide, X = 2.5 falls in column 50. Y is
            // not flipped to screen direction, since cells only group points.
            const double fx = (p.x() - range.xLow) / width * plot.width();
            const double fy = (p.y() - range.yLow) / height * plot.height();
            const int cx = static_cast<int>(std::clamp(fx, 0.0, double(w - 1)));
            const int cy = static_cast<int>(std::clamp(fy, 0.0, double(h - 1)));
            const std::size_t cell = static_cast<std::size_t>(cx) * h + cy;
            if (taken[cell]) {
                continue;
            }
            taken[cell] = true;
        }
        shown.append(p);
    }
    // A single replace makes the chart update once instead of once per point.
    shown_->replace(shown);
}

PointChart::PointChart(QWidget* parent, const QString& title, const QString& bottomAxisTitle,
                       const QString& leftAxisTitle, bool legendVisible)
    : QChartView(parent), axisX_(new QValueAxis), axisY_(new QValueAxis) {
    QChart* chart = this->chart(); // the view's own chart (a replaced one would leak)
    chart->setTitle(title);
    chart->legend()->setVisible(legendVisible);
    chart->legend()->setAlignment(Qt::AlignTop);
    axisX_->setTitleText(bottomAxisTitle);
    axisY_->setTitleText(leftAxisTitle);
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    chart->setMargins(QMargins(2, 2, 2, 2));
    setRenderHint(QPainter::Antialiasing, false);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(40);
    QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshNow(); });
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
    // The series must belong to the chart before attachAxis can succeed. The chart then owns it,
    // while series_ owns the PointSeries; the unique_ptr keeps the returned pointer valid when the
    // vector grows.
    chart()->addSeries(shown);
    shown->attachAxis(axisX_);
    shown->attachAxis(axisY_);
    series_.push_back(std::make_unique<PointSeries>(shown, [this] { ScheduleRefresh(); }));
    return series_.back().get();
}

void PointChart::ScheduleRefresh() {
    // A running timer is not restarted, otherwise a steady stream of points would postpone the
    // refresh forever.
    if (!refreshTimer_.isActive()) {
        refreshTimer_.start();
    }
}

void PointChart::RefreshNow() {
    refreshTimer_.stop();
    const bool changed = std::any_of(series_.begin(), series_.end(),
                                     [](const auto& series) { return series->Dirty(); });
    if (!changed) {
        return;
    }
    // The axes move with the points, so every series is laid out afresh.
    const PointSeries::Extent range = FitAxes();
    const QSize plot = chart()->plotArea().size().toSize();
    for (auto& series : series_) {
        series->Refresh(range, plot);
    }
}

namespace {
// The range [low, high] widened so that markers at both ends stay inside the plot.
std::pair<double, double> WithMargin(double low, double high) {
    // Negated so that a NaN bound is caught along with an empty range.
    if (!(low <= high)) {
        return {0, 1};
    }
    const double span = high - low;
    // A range of 10 to 20 becomes 9.4 to 20.6. A single value has no span, so 50 gives 45 to 55
    // and 0 gives -1 to 1.
    double margin = span > 0 ? span * 0.06 : std::max(std::fabs(low) * 0.1, 1.0);
    // Near the limits of double the margin could overflow to infinity, so it is dropped.
    if (!std::isfinite(low - margin) || !std::isfinite(high + margin)) {
        margin = 0;
    }
    return {low - margin, high + margin};
}
} // namespace

PointSeries::Extent PointChart::FitAxes() {
    PointSeries::Extent all{Infinity, -Infinity, Infinity, -Infinity};
    for (const auto& series : series_) {
        const PointSeries::Extent e = series->Bounds();
        all = {std::min(all.xLow, e.xLow), std::max(all.xHigh, e.xHigh), std::min(all.yLow, e.yLow),
               std::max(all.yHigh, e.yHigh)};
    }
    const auto [x0, x1] = WithMargin(all.xLow, all.xHigh);
    const auto [y0, y1] = WithMargin(all.yLow, all.yHigh);
    axisX_->setRange(x0, x1);
    axisY_->setRange(y0, y1);
    return {x0, x1, y0, y1};
}
