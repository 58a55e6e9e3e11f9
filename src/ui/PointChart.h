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

    // The smallest ranges holding every finite point; low > high when there is none.
    struct Extent {
        double xLow, xHigh, yLow, yHigh;
    };
    Extent Bounds() const { return {xMin_, xMax_, yMin_, yMax_}; }
    bool Dirty() const { return dirty_; }

    // Copies the finite points into the shown series. Beyond a few thousand points only
    // the first point of each pixel cell of `plot` (the plot area over `range`) is shown:
    // the picture is the same, and drawing stays fast however long the movie runs.
    void Refresh(const Extent& range, QSize plot);

  private:
    void Widen(const QPointF& point);

    std::vector<QPointF> points_;
    QScatterSeries* shown_;
    std::function<void()> changed_;
    bool dirty_ = false;
    double xMin_, xMax_, yMin_, yMax_;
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
    // Sets the axes to the points' range with a margin and returns that range.
    PointSeries::Extent FitAxes();

    QValueAxis* axisX_;
    QValueAxis* axisY_;
    std::vector<std::unique_ptr<PointSeries>> series_;
    QTimer refreshTimer_;
};
