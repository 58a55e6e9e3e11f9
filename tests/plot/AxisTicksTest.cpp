// Chart axes: round steps, a range that holds the data, and labels that can be told apart.
#include "plot/AxisTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

TEST(AxisTicks, RoundAndDistinctAtAnyMagnitude) {
    const std::pair<double, double> data[] = {
        {-0.11, 2.01},
        {0.0000162, 0.0000170},
        {2.0000012, 2.0000015},
        {32375, 65625},
        {9887.5, 13212.5},
        {1, 1},
        {0, 0},
        {-5, -1},
        {1e300, 1.0000001e300},
        {-3e-12, 4e-12},
        {1, 1e9},
        {0.5, 0.50001},
    };
    for (const auto& [low, high] : data) {
        const AxisTicks t = ChooseTicks(low, high, 6, '.', nullptr);
        SCOPED_TRACE(std::to_string(low) + " .. " + std::to_string(high));
        ASSERT_GE(t.values.size(), 2u);
        EXPECT_LE(t.values.size(), 7u);
        EXPECT_LE(t.low, low);
        EXPECT_GE(t.high, high);
        // Strict, so data with equal ends, such as 1 .. 1 or 0 .. 0, must be widened to a real
        // range.
        EXPECT_LT(t.low, t.high);
        // Data on one side of zero must not pull the axis across it: for 1 .. 1e9 it may start at
        // 0 but not below.
        if (low > 0) {
            EXPECT_GE(t.low, 0);
        }
        if (high < 0) {
            EXPECT_LE(t.high, 0);
        }
        // The set drops duplicates, so equal sizes mean that no two ticks share a label. Close
        // data such as 2.0000012 .. 2.0000015 needs enough digits to pass.
        EXPECT_EQ(std::set<std::string>(t.labels.begin(), t.labels.end()).size(), t.labels.size());
    }
    EXPECT_EQ(RoundStep(0.3), 0.5);
    EXPECT_EQ(RoundStep(2), 2);
    EXPECT_EQ(RoundStep(2.1), 5);
    EXPECT_EQ(RoundStep(7e-5), 1e-4);
    // Ends in reverse order stand for no data, and the axis falls back to 0 .. 1.
    const AxisTicks empty = ChooseTicks(INFINITY, -INFINITY, 6, '.', nullptr);
    EXPECT_EQ(empty.low, 0);
    EXPECT_EQ(empty.high, 1);
    const AxisTicks comma = ChooseTicks(0.1, 0.9, 6, ',', nullptr);
    EXPECT_EQ(comma.labels[1], "0,2");
}

} // namespace
