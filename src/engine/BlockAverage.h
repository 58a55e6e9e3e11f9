#pragma once

#include <array>
#include <cstdint>

// Mean and standard error of the mean of a series of correlated values (one per time step)
// by on-line blocking: the values are averaged in pairs, those pairs in pairs, and so on,
// and the spread of the block means is kept at every level, in constant memory. Successive
// steps are correlated, so the naive error of level 0 is too small; it grows with the
// block length until blocks are much longer than the correlation time (the plateau).
// The error itself is estimated in measure/MeanError from these levels and the series.
class BlockAverage {
  public:
    void Clear() { *this = BlockAverage{}; }
    void Add(double value);

    std::int64_t Count() const { return levels_[0].count; }
    double Mean() const;
    // Whether the blocks reach the plateau: a level whose blocks are at least PlateauLength
    // correlation times long (as estimated at that level) and whose next level agrees with
    // it within that level's own error, both with at least MinBlocks blocks. A run that
    // passes is long enough (about 500 correlation times) for its error to be trusted.
    bool HasPlateau() const { return PlateauLevel() >= 0; }
    // The largest estimate over the levels holding at least `minBlocks` blocks (no plateau
    // test; for a handful of independent values). Not-a-number below `minBlocks` values.
    double LargestError(std::int64_t minBlocks) const;
    // The estimate of one level, from its block means alone (not-a-number below 2 blocks).
    double LevelError(int level) const;

    static constexpr int Levels = 40;
    static constexpr std::int64_t MinBlocks = 16;
    static constexpr double PlateauLength = 16;

  private:
    // The first level at the plateau, or -1.
    int PlateauLevel() const;
    // The last level holding at least MinBlocks blocks, or -1.
    int LastFullLevel() const;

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
