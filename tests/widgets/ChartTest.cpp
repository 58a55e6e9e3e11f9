/*
 * Exercises PointChart and the PointSeries it hands out. Points go in through AddXY and are kept
 * sorted by X; RefreshNow then brings the finite ones to the Qt series behind Shown() and fits the
 * axes around them. The tests read back the stored points, the shown points and the design
 * settings.
 */
#include "widgets/PointChart.h"

#include <QChart>
#include <QLegend>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test gets its own chart and series. The chart must stay declared before the series, because
// members are initialized in that order and AddSeries is called on it.
class Chart : public ::testing::Test {
  protected:
    PointChart chart{nullptr, "Energy Evolution", "Evolution Time", "Kinetic Energy", true};
    PointSeries* series =
        chart.AddSeries({"Kinetic", QColor(255, 0, 0), QScatterSeries::MarkerShapeCircle, 5});
};

TEST_F(Chart, PointsStaySortedByXWithEqualXAfterExistingOnes) {
    // The two points at X = 2 arrive as numbers 2 and 5 and must stay in that order; likewise 0
    // and 3 at X = 3. Sorted, the Y values read 4, 1, 2, 5, 0, 3.
    const double xs[] = {3, 1, 2, 3, 0, 2};
    for (int k = 0; k < 6; ++k) {
        series->AddXY(xs[k], k); // Y records the arrival order
    }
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
    // Not a number in X: three points are added, but two are shown, and the axis limits must still
    // be usable.
    series->AddXY(std::nan(""), 3);
    chart.RefreshNow();
    EXPECT_EQ(series->Shown()->count(), 2);
    const auto axes = chart.chart()->axes();
    auto* x = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Horizontal).first());
    auto* y = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).first());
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
    // Fatal, because the checks below dereference the pointer, which is null if the series isn't a
    // scatter series.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "Kinetic");
    EXPECT_EQ(shown->color(), QColor(255, 0, 0));
    EXPECT_EQ(shown->markerShape(), QScatterSeries::MarkerShapeCircle);
    EXPECT_EQ(shown->markerSize(), 5);
    EXPECT_FALSE(shown->pointLabelsVisible());
}

} // namespace
