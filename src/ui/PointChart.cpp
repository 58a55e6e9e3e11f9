#include "ui/PointChart.h"

#include <QChart>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

PointSeries::PointSeries(QScatterSeries* shown, std::function<void()> changed)
    : shown_(shown), changed_(std::move(changed)) {}

void PointSeries::AddXY(double x, double y) {
    const QPointF point(x, y);
    if (points_.empty() || points_.back().x() <= x) {
        points_.push_back(point);
    } else {
        auto at = points_.end();
        while (at != points_.begin() && std::prev(at)->x() > x) {
            --at;
        }
        points_.insert(at, point);
    }
    dirty_ = true;
    changed_();
}

void PointSeries::Clear() {
    points_.clear();
    dirty_ = true;
    changed_();
}

void PointSeries::Refresh() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    QList<QPointF> shown;
    shown.reserve(static_cast<qsizetype>(points_.size()));
    for (const QPointF& p : points_) {
        if (std::isfinite(p.x()) && std::isfinite(p.y())) {
            shown.append(p);
        }
    }
    shown_->replace(shown);
}

PointChart::PointChart(QWidget* parent, const QString& title, const QString& bottomAxisTitle,
                       const QString& leftAxisTitle, bool legendVisible)
    : QChartView(parent), axisX_(new QValueAxis), axisY_(new QValueAxis) {
    QChart* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setVisible(legendVisible);
    chart->legend()->setAlignment(Qt::AlignTop);
    axisX_->setTitleText(bottomAxisTitle);
    axisY_->setTitleText(leftAxisTitle);
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    chart->setMargins(QMargins(2, 2, 2, 2));
    setChart(chart);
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
    chart()->addSeries(shown);
    shown->attachAxis(axisX_);
    shown->attachAxis(axisY_);
    series_.push_back(std::make_unique<PointSeries>(shown, [this] { ScheduleRefresh(); }));
    return series_.back().get();
}

void PointChart::ScheduleRefresh() {
    if (!refreshTimer_.isActive()) {
        refreshTimer_.start();
    }
}

void PointChart::RefreshNow() {
    refreshTimer_.stop();
    for (auto& series : series_) {
        series->Refresh();
    }
    FitAxes();
}

namespace {
// The range [low, high] widened so that markers at both ends stay inside the plot.
std::pair<double, double> WithMargin(double low, double high) {
    if (!(low <= high)) {
        return {0, 1};
    }
    const double span = high - low;
    double margin = span > 0 ? span * 0.06 : std::max(std::fabs(low) * 0.1, 1.0);
    if (!std::isfinite(low - margin) || !std::isfinite(high + margin)) {
        margin = 0;
    }
    return {low - margin, high + margin};
}
} // namespace

void PointChart::FitAxes() {
    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
    double yLow = xLow, yHigh = -xLow;
    for (const auto& series : series_) {
        for (const QPointF& p : series->Points()) {
            if (std::isfinite(p.x()) && std::isfinite(p.y())) {
                xLow = std::min(xLow, p.x());
                xHigh = std::max(xHigh, p.x());
                yLow = std::min(yLow, p.y());
                yHigh = std::max(yHigh, p.y());
            }
        }
    }
    const auto [x0, x1] = WithMargin(xLow, xHigh);
    const auto [y0, y1] = WithMargin(yLow, yHigh);
    axisX_->setRange(x0, x1);
    axisY_->setRange(y0, y1);
}
