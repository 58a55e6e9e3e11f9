// The run's per-step series: kept whole while short, merged in pairs past its bound; and the
// straight line through the per-step energies.
#include "engine/StepSeries.h"
#include "engine/LineFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StepSeries, KeepsEveryValueThenMergesNeighboursInPairs) {
    StepSeries series;
    const auto most = static_cast<int>(StepSeries::KeptMost);
    for (int k = 0; k < 2 * most - 1; ++k) {
        series.Add(k);
    }
    ASSERT_EQ(series.BlockLength(), 1);
    ASSERT_EQ(series.Kept().size(), 2 * StepSeries::KeptMost - 1);
    EXPECT_EQ(series.Kept()[5], 5);
    // The value that fills the bound halves the series: the means of 0 and 1, 2 and 3, ...
    series.Add(2 * most - 1);
    ASSERT_EQ(series.BlockLength(), 2);
    ASSERT_EQ(series.Kept().size(), StepSeries::KeptMost);
    EXPECT_EQ(series.Kept()[0], 0.5);
    EXPECT_EQ(series.Kept().back(), 2 * most - 1.5);
    // An incomplete block waits; every value still counts for the mean and the blocks.
    series.Add(1e6);
    EXPECT_EQ(series.Kept().size(), StepSeries::KeptMost);
    EXPECT_EQ(series.Count(), 2 * most + 1);
    EXPECT_DOUBLE_EQ(series.Mean(), ((2.0 * most - 1) * most + 1e6) / (2 * most + 1));
    series.Clear();
    EXPECT_EQ(series.Count(), 0);
    EXPECT_TRUE(series.Kept().empty());
    EXPECT_EQ(series.BlockLength(), 1);
}

TEST(LineFit, SlopeOfTheLeastSquaresLine) {
    LineFit line;
    line.Add(7);
    EXPECT_TRUE(std::isnan(line.SlopePerStep())); // one value has no slope
    line.Clear();
    // 0, 1, 4, 9 at steps 0..3: sum (k - 1.5)(y - 3.5) = 15 over sum (k - 1.5)^2 = 5.
    for (const double y : {0.0, 1.0, 4.0, 9.0}) {
        line.Add(y);
    }
    EXPECT_DOUBLE_EQ(line.SlopePerStep(), 3);
    // A trend of 1e-9 a step on a level of 1e6, with an alternating wobble of 1e-3: the
    // differences from the first value keep it.
    LineFit trend;
    for (int k = 0; k < 100000; ++k) {
        trend.Add(1e6 + 1e-9 * k + (k % 2 == 0 ? 1e-3 : -1e-3));
    }
    EXPECT_NEAR(trend.SlopePerStep(), 1e-9, 1e-11);
}

} // namespace
