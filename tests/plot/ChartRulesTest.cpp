#include "plot/ChartRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

AxisTicks Ticks(double low, double high, double step, std::vector<std::string> labels) {
    AxisTicks t;
    t.low = low, t.high = high, t.step = step;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        t.values.push_back(low + step * static_cast<double>(k));
    }
    t.labels = std::move(labels);
    return t;
}

// Labels 8 pixels a character: the rule's two limits along the bottom, and the line
// height up the side.
TEST(ChartRules, LabelsFitTheirShareAndStandApart) {
    const LabelWidth width = [](const std::string& s) { return 8.0 * s.size(); };
    // Five labels on 300 pixels: 75 pixels a step, a share of 300 / 6 - 10 = 40 pixels.
    const AxisTicks five = Ticks(0, 4, 1, {"0", "1", "2", "3", "4"});
    EXPECT_TRUE(LabelsFit(five, 300, true, 15, width));
    const AxisTicks wide = Ticks(0, 4, 1, {"0", "1", "22222", "3", "4"}); // 40: fits
    EXPECT_TRUE(LabelsFit(wide, 300, true, 15, width));
    const AxisTicks wider = Ticks(0, 4, 1, {"0", "1", "222222", "3", "4"}); // 48 > 40
    EXPECT_FALSE(LabelsFit(wider, 300, true, 15, width));
    // An axis of 10 steps shows 5 labels at 30 pixels a step: neighbours of 24 pixels need 34.
    EXPECT_TRUE(LabelsFit(Ticks(0, 10, 1, {"00", "11", "2", "3", "4"}), 300, true, 15, width));
    EXPECT_FALSE(LabelsFit(Ticks(0, 10, 1, {"000", "111", "2", "3", "4"}), 300, true, 15, width));
    // Up the side: a step must be a line height and 4 pixels.
    EXPECT_TRUE(LabelsFit(five, 4 * 19, false, 15, width));
    EXPECT_FALSE(LabelsFit(five, 4 * 18.9, false, 15, width));
}

TEST(ChartRules, AxesBeginAtZeroOnlyWhereTheDataDo) {
    AxisTicks t = Ticks(-1, 3, 1, {"-1", "0", "1", "2", "3"});
    AxisTicks below = t;
    StartAtZero(below, -0.5); // data below 0: the axis keeps its ticks
    EXPECT_EQ(below.low, -1);
    StartAtZero(t, 0.2);
    EXPECT_EQ(t.low, 0);
    EXPECT_EQ(t.labels, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(t.values.front(), 0);
}

TEST(ChartRules, APointGoesAfterEveryPointOfNoGreaterX) {
    struct P {
        double x;
        int id;
    };
    std::vector<P> points;
    const auto add = [&](double x, int id) {
        points.insert(
            InsertionPoint(points.begin(), points.end(), x, [](const P& p) { return p.x; }),
            P{x, id});
    };
    for (const auto& [x, id] : {std::pair{2.0, 1}, {1.0, 2}, {2.0, 3}, {3.0, 4}, {1.0, 5}}) {
        add(x, id);
    }
    std::vector<int> order;
    order.reserve(points.size());
    for (const P& p : points) {
        order.push_back(p.id);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 5, 1, 3, 4}));
}

} // namespace
