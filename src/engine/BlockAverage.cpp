#include "engine/BlockAverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

void BlockAverage::Add(double value) {
    for (Level& level : levels_) {
        if (level.count == 0) {
            level.shift = value;
        }
        ++level.count;
        const double d = value - level.shift;
        level.sum += d;
        level.squares += d * d;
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

double BlockAverage::Mean() const {
    const Level& l = levels_[0];
    return l.count > 0 ? l.shift + l.sum / static_cast<double>(l.count)
                       : std::numeric_limits<double>::quiet_NaN();
}

double BlockAverage::LevelError(int level) const {
    const Level& l = levels_[static_cast<std::size_t>(level)];
    if (l.count < 2) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double n = static_cast<double>(l.count);
    const double mean = l.sum / n;
    const double variance = std::max(0.0, (l.squares - n * mean * mean) / (n - 1));
    return std::sqrt(variance / n);
}

double BlockAverage::StandardError(std::int64_t minBlocks) const {
    double largest = std::numeric_limits<double>::quiet_NaN();
    for (int level = 0;
         level < Levels && levels_[static_cast<std::size_t>(level)].count >= minBlocks; ++level) {
        const double error = LevelError(level);
        largest = std::isnan(largest) ? error : std::max(largest, error);
    }
    return largest;
}
