/*
 * Decides whether an axis's tick labels have room, measuring them through the caller's width
 * function, and trims negative ticks in place while keeping values and labels paired.
 */
#include "plot/ChartRules.h"

#include <cstddef>

bool LabelsFit(const AxisTicks& t, double length, bool horizontal, double lineHeight,
               const LabelWidth& width) {
    // The floor of 1e-300 keeps an empty range from dividing by zero.
    const double pixelsPerStep = length / std::max(t.high - t.low, 1e-300) * t.step;
    if (!horizontal) {
        return pixelsPerStep >= lineHeight + 4;
    }
    // Five labels on 600 pixels get 600 / 6 - 10 = 90 each.
    const double share = length / static_cast<double>(t.labels.size() + 1) - 2 * LabelPadding;
    double previous = 0;
    for (std::size_t k = 0; k < t.labels.size(); ++k) {
        const double w = width(t.labels[k]);
        if (w > share || (k > 0 && pixelsPerStep < (previous + w) / 2 + 10)) {
            return false;
        }
        previous = w;
    }
    return true;
}

void StartAtZero(AxisTicks& t, double dataLow) {
    // Written as a negation so that a NaN dataLow also leaves the ticks alone.
    if (!(dataLow >= 0) || t.low >= 0) {
        return;
    }
    std::size_t first = 0;
    while (first < t.values.size() && t.values[first] < 0) {
        ++first;
    }
    t.values.erase(t.values.begin(), t.values.begin() + static_cast<std::ptrdiff_t>(first));
    t.labels.erase(t.labels.begin(), t.labels.begin() + static_cast<std::ptrdiff_t>(first));
    t.low = 0;
}
