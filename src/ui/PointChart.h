#pragma once

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QScatterSeries>
#include <QTimer>

#include <memory>
#include <vector>

class QValueAxis;

// A point series whose X values stay in ascending order. The points live here; the chart
// shows them after the next refresh, which the owning chart schedules at display rate.
class PointSeries {
  public:
    PointSeries(QScatterSeries* shown, std::function<void()> changed);

    // Appends the point, or inserts it after every point whose X is not greater.
    void AddXY(double x, double y);
    void Clear();

    int Count() const { return static_cast<int>(points_.size()); }
    QPointF Point(int index) const { return points_[static_cast<std::size_t>(index)]; }
    const std::vector<QPointF>& Points() const { return points_; }
    QScatterSeries* Shown() const { return shown_; }

    // Copies the points into the shown series if they changed since the last copy.
    void Refresh();

  private:
    std::vector<QPointF> points_;
    QScatterSeries* shown_;
    std::function<void()> changed_;
    bool dirty_ = false;
};

struct SeriesStyle {
    QString title;
    QColor color;
    QScatterSeries::MarkerShape shape;
    qreal markerSize; // pixels across
};

// A two-dimensional chart of point series with a title and axis titles; the axes follow
// the points with a margin so that no marker at the extremes is cut.
class PointChart : public QChartView {
  public:
    PointChart(QWidget* parent, const QString& title, const QString& bottomAxisTitle,
               const QString& leftAxisTitle, bool legendVisible);

    PointSeries* AddSeries(const SeriesStyle& style);

    // Shows every pending change now (the display does this on its own within 40 ms).
    void RefreshNow();

  private:
    void ScheduleRefresh();
    void FitAxes();

    QValueAxis* axisX_;
    QValueAxis* axisY_;
    std::vector<std::unique_ptr<PointSeries>> series_;
    QTimer refreshTimer_;
};
