#pragma once

#include <array>
#include <cstdint>

// Mean and standard error of the mean of a series of correlated values (one per time step)
// by on-line blocking: the values are averaged in pairs, those pairs in pairs, and so on,
// and the spread of the block means is kept at every level, in constant memory. Successive
// steps are correlated, so the naive error of level 0 is too small; once blocks are longer
// than the correlation time the estimate stops growing, and the largest estimate over the
// levels with enough blocks is taken.
class BlockAverage {
  public:
    void Clear() { *this = BlockAverage{}; }
    void Add(double value);

    std::int64_t Count() const { return levels_[0].count; }
    double Mean() const;
    // The largest estimate over the levels holding at least `minBlocks` blocks; not-a-number
    // when fewer than that many values were added.
    double StandardError(std::int64_t minBlocks = MinBlocks) const;
    // The estimate of one level, from its block means alone (not-a-number below 2 blocks).
    double LevelError(int level) const;

    static constexpr int Levels = 40;
    static constexpr std::int64_t MinBlocks = 16;

  private:
    // Sums of the differences from the level's first value (no division per value, and
    // no loss where the values vary little about a large mean).
    struct Level {
        std::int64_t count = 0;
        double shift = 0;
        double sum = 0;
        double squares = 0;
        double pending = 0; // a block waiting for its partner
        bool hasPending = false;
    };
    std::array<Level, Levels> levels_{};
};
