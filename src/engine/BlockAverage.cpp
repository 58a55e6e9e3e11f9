/*
 * Add feeds a value in at level 0, and each completed pair passes its mean up one level: 1, 3, 5,
 * 7 gives 2 and 6 at level 1 and 4 at level 2. The error estimates only read the sums kept there,
 * so they can be asked for at any point in the series.
 */
#include "engine/BlockAverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

void BlockAverage::Add(double value) {
    for (Level& level : levels_) {
        // The shift is fixed by the level's first value, since later sums are differences from it.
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
    // Rounding can take the difference slightly below zero, which would make the root NaN. For
    // values 1 and 3, sum is 2 and squares 4, so the variance is 2 and the error 1.
    const double variance = std::max(0.0, (l.squares - n * mean * mean) / (n - 1));
    return std::sqrt(variance / n);
}

int BlockAverage::LastFullLevel() const {
    int last = -1;
    while (last + 1 < Levels && levels_[static_cast<std::size_t>(last + 1)].count >= MinBlocks) {
        ++last;
    }
    return last;
}

int BlockAverage::PlateauLevel() const {
    const double naive = LevelError(0);
    // (error at `level` / naive error)^2: how many steps make one independent value.
    const auto correlation = [this, naive](int level) {
        const double ratio = naive > 0 ? LevelError(level) / naive : 0.0; // equal values
        return ratio * ratio;
    };
    // Stops before the last full level because each test also reads the level above.
    for (int level = 1; level < LastFullLevel(); ++level) {
        const double here = correlation(level);
        const double blockLength = std::ldexp(1.0, level);
        // The next level must not see more correlation than its own noise allows: a slow
        // tail of the correlations shows as an estimate that keeps growing.
        const double next = correlation(level + 1);
        const auto blocks = static_cast<double>(levels_[static_cast<std::size_t>(level + 1)].count);
        // With here = 2, level 5 is long enough (32 >= 16 * 2); 33 blocks above it allow next up
        // to 2.5.
        if (blockLength >= PlateauLength * here &&
            next <= here * (1 + std::sqrt(2 / (blocks - 1)))) {
            return level;
        }
    }
    return -1;
}

double BlockAverage::LargestError(std::int64_t minBlocks) const {
    double largest = std::numeric_limits<double>::quiet_NaN();
    for (int level = 0;
         level < Levels && levels_[static_cast<std::size_t>(level)].count >= minBlocks; ++level) {
        const double error = LevelError(level);
        // The first error replaces the starting NaN, which a comparison would otherwise never
        // displace.
        largest = std::isnan(largest) ? error : std::max(largest, error);
    }
    return largest;
}
