/*
 * Drives a point chart through its own calls and reads back what the Qt chart holds. Points enter
 * a series by AddXY or SetPoints, and RefreshNow brings them to the shown series and the axes, so
 * the tests refresh before they read either. The fixture tests cover one series: its order,
 * clearing, range and look. The last test shows charts of two series on the screen and compares
 * their tick labels after different histories, running the event loop wherever a layout has to
 * settle first.
 */
#include "widgets/PointChart.h"

#include "plot/ChartRules.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class Chart : public ::testing::Test {
  protected:
    // The chart is declared before the series because members are initialised in declaration order
    // and the series comes from a call on the chart.
    PointChart chart{nullptr, "Energy Evolution", "Evolution Time", "Kinetic Energy", true};
    PointSeries* series =
        chart.AddSeries({"Kinetic", QColor(255, 0, 0), QScatterSeries::MarkerShapeCircle, 5});
};

// A new point goes behind those with the same X. X = 3 arrives as numbers 0 and 3, so the last two
// Y values must be 0 then 3; X = 2 arrives as 2 and 5 and keeps that order too.
TEST_F(Chart, PointsStaySortedByXWithEqualXAfterExistingOnes) {
    const double xs[] = {3, 1, 2, 3, 0, 2};
    for (int k = 0; k < 6; ++k) {
        series->AddXY(xs[k], k); // Y records the arrival order
    }
    // Stops the test on a wrong count, so that the loop below does not ask for points that are not
    // there.
    ASSERT_EQ(series->Count(), 6);
    const double expectedX[] = {0, 1, 2, 2, 3, 3};
    const double expectedY[] = {4, 1, 2, 5, 0, 3};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(series->Point(k).x(), expectedX[k]) << k;
        EXPECT_EQ(series->Point(k).y(), expectedY[k]) << k;
    }
}

TEST_F(Chart, ClearingAnEmptySeriesIsHarmless) {
    series->Clear();
    series->AddXY(1, 1);
    series->Clear();
    series->Clear();
    EXPECT_EQ(series->Count(), 0);
}

TEST_F(Chart, RefreshShowsFinitePointsAndAxesKeepThemInside) {
    series->AddXY(1, -2);
    series->AddXY(5, 10);
    // The NaN is in X while Y = 3 lies inside the other points' range, so only the X can keep this
    // point from being shown: two of three remain.
    series->AddXY(std::nan(""), 3);
    chart.RefreshNow();
    EXPECT_EQ(series->Shown()->count(), 2);
    const auto axes = chart.chart()->axes();
    auto* x = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Horizontal).first());
    auto* y = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).first());
    // The comparisons are strict: the axes must leave a margin, so that the outermost points do
    // not sit on the frame.
    EXPECT_LT(x->min(), 1);
    EXPECT_GT(x->max(), 5);
    EXPECT_LT(y->min(), -2);
    EXPECT_GT(y->max(), 10);
}

TEST_F(Chart, SettingsOfTheDesign) {
    EXPECT_EQ(chart.chart()->title(), "Energy Evolution");
    EXPECT_TRUE(chart.chart()->legend()->isVisible());
    EXPECT_EQ(chart.chart()->legend()->alignment(), Qt::AlignTop);
    auto* x = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Horizontal).first());
    auto* y = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).first());
    EXPECT_EQ(x->titleText(), "Evolution Time");
    EXPECT_EQ(y->titleText(), "Kinetic Energy");
    auto* shown = qobject_cast<QScatterSeries*>(series->Shown());
    // The cast gives null for another kind of series, and the reads below would then dereference
    // it.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "Kinetic");
    EXPECT_EQ(shown->color(), QColor(255, 0, 0));
    EXPECT_EQ(shown->markerShape(), QScatterSeries::MarkerShapeCircle);
    EXPECT_EQ(shown->markerSize(), 5);
    EXPECT_FALSE(shown->pointLabelsVisible());
}

// An energy chart on the screen at the design's size, with the two series of a run.
struct ShownChart {
    PointChart chart{nullptr, "Energy Evolution", "Evolution Time", "Kinetic Energy", true};
    PointSeries* kinetic =
        chart.AddSeries({"Kinetic", QColor(255, 0, 0), QScatterSeries::MarkerShapeCircle, 5});
    PointSeries* potential =
        chart.AddSeries({"Potential", QColor(0, 128, 0), QScatterSeries::MarkerShapeRectangle, 3});

    explicit ShownChart(QSize size) {
        // The size is set before showing and the events are then processed, so the first points
        // already meet a chart laid out at that size.
        chart.resize(size);
        chart.show();
        QCoreApplication::processEvents();
    }
    // 21 points a series, up to `xHigh`, at two levels.
    void Show(double xHigh, double kineticLevel, double potentialLevel) {
        std::vector<QPointF> k, p;
        for (int i = 1; i <= 21; ++i) {
            // Points are evenly spaced and the last lies at xHigh itself: for 12600 they run 600,
            // 1200, up to 12600. Zero is not among them.
            k.emplace_back(xHigh * i / 21, kineticLevel);
            p.emplace_back(xHigh * i / 21, potentialLevel);
        }
        kinetic->SetPoints(k);
        potential->SetPoints(p);
        chart.RefreshNow();
    }
};

// The ticks depend on the points, the chart's size and its fonts alone: not on the labels
// it showed before, nor on whether it had been laid out since, nor on the size it had. Each
// time span is one where the plot's width decides between two steps.
TEST(ChartTicks, SamePointsGiveTheSameTicksWhateverCameBefore) {
    const QSize design(326, 248);
    const std::pair<const char*, std::function<void(ShownChart&, double)>> orders[] = {
        {"after wider side labels, laid out",
         [](ShownChart& c, double xHigh) {
             // The small negative level needs longer side labels, which narrow the plot.
             // Processing the events lets that narrower layout take effect before the final points
             // come.
             c.Show(xHigh / 3, -0.0012345, 0.0003);
             QCoreApplication::processEvents();
             c.Show(xHigh, 3.925e-6, 0);
         }},
        {"after wider side labels, not yet laid out",
         [](ShownChart& c, double xHigh) {
             // No events run between the two calls, so the second refresh happens while the layout
             // for the first labels may still be pending.
             c.Show(xHigh / 3, -0.0012345, 0.0003);
             c.Show(xHigh, 3.925e-6, 0);
         }},
        {"shown smaller, then resized",
         [design](ShownChart& c, double xHigh) {
             c.chart.resize(250, 200);
             QCoreApplication::processEvents();
             c.Show(xHigh, 3.925e-6, 0);
             QCoreApplication::processEvents();
             // The points were ticked at 250 by 200; after the return to the design's size the
             // ticks must come out as if that size had been there from the start.
             c.chart.resize(design);
             QCoreApplication::processEvents();
             c.chart.RefreshNow(); // what the display does after a resize
         }},
    };
    for (const double xHigh : {5000.0, 6000.0, 7000.0, 12600.0}) {
        // The reference has shown nothing but these points, and a new one is made for each time
        // span.
        ShownChart fresh(design);
        fresh.Show(xHigh, 3.925e-6, 0);
        // The bottom labels fit the plot they leave once laid out.
        QCoreApplication::processEvents();
        // Label widths are measured in the axis's own font, since another font would give a
        // different answer about the fit.
        const QFontMetricsF metrics(fresh.chart.AxisX()->labelsFont());
        EXPECT_TRUE(LabelsFit(fresh.chart.TicksX(), fresh.chart.chart()->plotArea().width(), true,
                              metrics.height(),
                              [&](const std::string& label) {
                                  return metrics.horizontalAdvance(QString::fromStdString(label));
                              }))
            << xHigh;
        for (const auto& [order, show] : orders) {
            // Each order gets its own chart, so one history cannot affect the next.
            ShownChart other(design);
            show(other, xHigh);
            EXPECT_EQ(other.chart.TicksX().labels, fresh.chart.TicksX().labels)
                << order << ", time up to " << xHigh;
            EXPECT_EQ(other.chart.TicksY().labels, fresh.chart.TicksY().labels)
                << order << ", time up to " << xHigh;
        }
    }
}

} // namespace
