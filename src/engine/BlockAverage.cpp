#include "engine/BlockAverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

void BlockAverage::Add(double value) {
    for (Level& level : levels_) {
        ++level.count;
        const double delta = value - level.mean;
        level.mean += delta / static_cast<double>(level.count);
        level.squares += delta * (value - level.mean);
        if (!level.hasPending) {
            level.pending = value;
            level.hasPending = true;
            return;
        }
        // Two blocks of this level make one of the next.
        value = 0.5 * (level.pending + value);
        level.hasPending = false;
    }
}

double BlockAverage::LevelError(int level) const {
    const Level& l = levels_[static_cast<std::size_t>(level)];
    if (l.count < 2) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double n = static_cast<double>(l.count);
    return std::sqrt(l.squares / (n - 1) / n);
}

double BlockAverage::StandardError() const {
    double largest = std::numeric_limits<double>::quiet_NaN();
    for (int level = 0;
         level < Levels && levels_[static_cast<std::size_t>(level)].count >= MinBlocks; ++level) {
        const double error = LevelError(level);
        largest = std::isnan(largest) ? error : std::max(largest, error);
    }
    return largest;
}
