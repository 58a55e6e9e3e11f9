#pragma once

#include "plot/AxisTicks.h"

#include <algorithm>
#include <functional>
#include <string>

// The rules every face's charts follow beside the ticks: when tick labels fit, where axes
// begin, and where a new point goes.

// The room a bottom label keeps on each side: Qt Charts keeps 4 pixels clear on each side of
// an axis label and elides one wider than the axis length over the boundaries (the ticks and
// the start) less that; a fifth pixel spares rounding. The page keeps the same room, so that
// both choose the same ticks.
inline constexpr double LabelPadding = 5;

// A label's width in pixels, as the face draws it.
using LabelWidth = std::function<double(const std::string&)>;

// Whether the labels of `t` fit an axis `length` pixels long: up the side, when ticks stand
// a line height and 4 pixels apart; along the bottom, when neighbours stand apart by more
// than their half widths and 10 pixels, and each label fits its share of the axis.
bool LabelsFit(const AxisTicks& t, double length, bool horizontal, double lineHeight,
               const LabelWidth& width);

// Drops the ticks below 0 when the data begin at 0 or above (a distribution's axes).
void StartAtZero(AxisTicks& t, double dataLow);

// Where a point at x goes among points in ascending x: after every point whose x is not
// greater, so that points of one x keep the order they came in.
template <class It, class XOf> It InsertionPoint(It begin, It end, double x, XOf xOf) {
    return std::upper_bound(begin, end, x, [&](double v, const auto& p) { return v < xOf(p); });
}
