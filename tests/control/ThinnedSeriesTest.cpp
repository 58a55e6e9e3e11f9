#include "TestFace.h"

#include "control/ThinnedSeries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> Xs(const FakeSeries& s) {
    std::vector<double> xs;
    xs.reserve(static_cast<std::size_t>(s.Count()));
    for (int k = 0; k < s.Count(); ++k) {
        xs.push_back(s.Point(k).x());
    }
    return xs;
}

// A movie far past the cap: the series never holds more than the cap, keeps the first point,
// and its points stay evenly spaced (every stride-th arrival), in the face's series too.
TEST(ThinnedSeries, ALongMovieKeepsAnEvenlySpacedHistoryWithinTheCap) {
    FakeSeries chart;
    ThinnedSeries trace(8);
    for (int frame = 1; frame <= 1000; ++frame) {
        trace.Add(chart, 10.0 * frame, -frame);
        ASSERT_LE(chart.Count(), 8) << "frame " << frame;
    }
    EXPECT_EQ(trace.Stride(), 128);
    EXPECT_EQ(chart.dropped, 1000 - chart.Count());
    EXPECT_EQ(trace.Dropped(), chart.dropped);
    const std::vector<double> xs = Xs(chart);
    ASSERT_GE(xs.size(), 4u);
    EXPECT_EQ(xs.front(), 10.0);
    for (std::size_t k = 1; k < xs.size(); ++k) {
        EXPECT_EQ(xs[k] - xs[k - 1], 10.0 * 128) << k;
    }
    EXPECT_EQ(chart.Point(1).y(), -129.0);
}

// Below the cap nothing is dropped; a clear starts afresh at full resolution, and points
// that were in the chart before the thinning (a Run's batch) are thinned with the rest.
TEST(ThinnedSeries, BelowTheCapEveryPointStaysAndAClearStartsAfresh) {
    FakeSeries chart;
    ThinnedSeries trace(6);
    for (int k = 1; k <= 6; ++k) {
        trace.Add(chart, k, 0);
    }
    EXPECT_EQ(Xs(chart), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(chart.dropped, 0);
    trace.Add(chart, 7, 0);
    EXPECT_EQ(Xs(chart), (std::vector<double>{1, 3, 5, 7}));
    EXPECT_EQ(chart.dropped, 3);
    trace.Add(chart, 8, 0); // an odd arrival under stride 2
    EXPECT_EQ(chart.dropped, 4);
    trace.Add(chart, 9, 0);
    EXPECT_EQ(Xs(chart), (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(chart.dropped, 4);
    trace.Clear(chart);
    EXPECT_EQ(chart.Count(), 0);
    EXPECT_EQ(chart.dropped, 0);
    EXPECT_EQ(trace.Stride(), 1);
    trace.Add(chart, 20, 0);
    trace.Add(chart, 21, 0);
    EXPECT_EQ(Xs(chart), (std::vector<double>{20, 21}));
}

} // namespace
