#pragma once

#include <functional>
#include <string>
#include <vector>

// Round-number ticks for a chart axis: a step of 1, 2 or 5 times a power of ten, a range
// that begins and ends on a tick, and the tick labels in the window's 4-digit format.
struct AxisTicks {
    double low = 0;
    double high = 1;
    double step = 1;
    std::vector<double> values;
    std::vector<std::string> labels;
};

// Whether the labels of `ticks` can be drawn side by side without eliding or overlapping.
using TicksFit = std::function<bool(const AxisTicks&)>;

// Ticks for data spanning [dataLow, dataHigh] (low > high: no data). The range holds the
// data with a margin of a few percent, never crosses zero where the data do not, and is at
// least as wide as the 4-digit labels can tell apart. The most ticks (at most `maxTicks`)
// whose labels `fits` accepts are chosen.
AxisTicks ChooseTicks(double dataLow, double dataHigh, int maxTicks, char decimalSeparator,
                      const TicksFit& fits);

// The smallest step of 1, 2 or 5 times a power of ten not below `raw` (raw > 0).
double RoundStep(double raw);
