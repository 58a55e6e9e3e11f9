#pragma once

#include "plot/AxisTicks.h"

#include <QChartView>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QScatterSeries>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCategoryAxis;
class QLineSeries;

// A point series whose X values stay in ascending order. The points live here; the chart
// shows them after the next refresh, which the owning chart schedules at display rate.
class PointSeries {
  public:
    PointSeries(QXYSeries* shown, std::function<void()> changed);

    // Appends the point, or inserts it after every point whose X is not greater.
    void AddXY(double x, double y);
    void Clear();
    // Replaces every point at once (X in ascending order).
    void SetPoints(std::vector<QPointF> points);
    // A hidden series is left out of the axes, the legend and the chart's data (the chart's
    // UpdateLegend then shows the legend as it should be).
    void SetVisible(bool visible);
    bool Visible() const;

    int Count() const { return static_cast<int>(points_.size()); }
    // The points of the series' history dropped to keep it small (the data file says so);
    // Clear sets it to 0.
    void SetDropped(long count) { dropped_ = count; }
    long Dropped() const { return dropped_; }
    QPointF Point(int index) const { return points_[static_cast<std::size_t>(index)]; }
    const std::vector<QPointF>& Points() const { return points_; }
    QXYSeries* Shown() const { return shown_; }

    // The smallest ranges holding every finite point; low > high when there is none.
    struct Extent {
        double xLow, xHigh, yLow, yHigh;
        bool operator==(const Extent&) const = default;
    };
    Extent Bounds() const { return {xMin_, xMax_, yMin_, yMax_}; }
    bool Dirty() const { return dirty_; }

    // Copies the finite points into the shown series. Beyond a few thousand points only
    // the first point of each pixel cell of `plot` (the plot area over `range`) is shown:
    // the picture is the same. While the range and the plot stay as they were and points
    // were only appended, only the new points are looked at, so a refresh costs what was
    // added, however long the movie runs.
    void Refresh(const Extent& range, QSize plot);

  private:
    void Widen(const QPointF& point);
    // Whether the finite point p takes a free pixel cell (and marks it taken).
    bool TakesCell(const QPointF& p);

    std::vector<QPointF> points_;
    long dropped_ = 0;
    QXYSeries* shown_;
    std::function<void()> changed_;
    bool dirty_ = false;
    double xMin_, xMax_, yMin_, yMax_;

    // What the shown series holds: the points before `done_`, thinned over `range_`/`plot_`.
    std::size_t done_ = 0;
    bool onlyAppended_ = false;
    bool decimating_ = false;
    Extent range_{};
    QSize plot_;
    std::vector<bool> taken_;
};

struct SeriesStyle {
    QString title;
    QColor color;
    QScatterSeries::MarkerShape shape;
    qreal markerSize;            // pixels across
    bool ownLegendEntry = false; // an entry even where the chart has no legend of its own
    // An entry only while another series' own entry shows the legend (the chart's main
    // series, which needs no legend while it is alone).
    bool entryWithOthers = false;
};

// A two-dimensional chart of point series with a title and axis titles. The axes follow
// the points: round-number ticks, a range a little wider than the points, labels in the
// window's 4-digit format that never run into each other.
class PointChart : public QChartView {
  public:
    PointChart(QWidget* parent, const QString& title, const QString& bottomAxisTitle,
               const QString& leftAxisTitle, bool legendVisible, char decimalSeparator = '.');

    PointSeries* AddSeries(const SeriesStyle& style);
    // A series drawn as a line through its points, with its own legend entry even where the
    // chart has no legend of its own.
    PointSeries* AddLineSeries(const QString& title, const QPen& pen);
    // The table Copy Data and Save Data give, in place of the series' points.
    void SetDataTable(std::function<std::string()> table) { dataTable_ = std::move(table); }
    // Axes begin at 0 when the data do not go below it (no margin below 0).
    void SetAxesStartAtZero(bool on) { startAtZero_ = on; }
    // Shows the legend entries that should be seen (after a series is shown or hidden).
    void UpdateLegend();

    // Shows every pending change now (the display does this on its own within 40 ms).
    void RefreshNow();

    // A straight line y = slope * x through the origin across the plot, with its own legend
    // entry; the axes keep following the points alone. Hidden again by HideReferenceLine,
    // which also restores the legend as it was.
    void ShowReferenceLine(const QString& title, double slope);
    // A shorter text for a series' legend entry than its name (which its data keeps), so
    // that several entries fit the chart's width.
    void SetLegendLabel(const QAbstractSeries* series, const QString& label);
    void HideReferenceLine();
    bool ReferenceLineShown() const { return referenceLine_ != nullptr; }
    double ReferenceSlope() const { return referenceSlope_; }
    QLineSeries* ReferenceLine() const { return referenceLine_; }

    // Every shown series' points as CSV (formats/ChartData); a series without a title is named
    // by the left axis.
    std::string DataCsv() const;

    const AxisTicks& TicksX() const { return ticksX_; }
    const AxisTicks& TicksY() const { return ticksY_; }
    QCategoryAxis* AxisX() const { return axisX_; }
    QCategoryAxis* AxisY() const { return axisY_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ScheduleRefresh();
    // Sets the axes to round ticks around the points and returns their range. The ticks
    // depend on the points, the chart's size and fonts alone: each axis is fitted to the
    // plot its own labels leave.
    PointSeries::Extent FitAxes();
    // The range of the visible series' finite points.
    PointSeries::Extent VisibleExtent() const;
    // Lays the chart out now if anything changed (Qt would do it at the next event loop).
    void LayOut();
    void ShowTicks(QCategoryAxis* axis, const AxisTicks& ticks, AxisTicks& shown);
    void PlaceReferenceLine();

    QCategoryAxis* axisX_;
    QCategoryAxis* axisY_;
    AxisTicks ticksX_;
    AxisTicks ticksY_;
    char separator_;
    std::vector<std::unique_ptr<PointSeries>> series_;
    QTimer refreshTimer_;
    bool legendVisible_;
    std::vector<const QXYSeries*> withOthers_; // an entry only beside another one
    std::map<const QAbstractSeries*, QString> legendLabels_;
    QLineSeries* referenceLine_ = nullptr;
    double referenceSlope_ = 0;
    std::vector<const QXYSeries*> ownLegend_; // line series with an entry of their own
    std::function<std::string()> dataTable_;
    bool startAtZero_ = false;
    bool resized_ = false; // the axes wait to be fitted to a new size
};
