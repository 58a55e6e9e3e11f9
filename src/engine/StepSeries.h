#pragma once

#include "engine/BlockAverage.h"

#include <cstdint>
#include <vector>

// A run's per-step values, kept for the error of their mean: the blocking sums at every
// level, and the series itself as means of blocks of a power-of-two steps, so that it never
// holds more than 2 KeptMost values (when it would, neighbouring blocks are merged in pairs
// and the block length doubles). Memory stays bounded however long the run.
class StepSeries {
  public:
    void Clear();
    void Add(double value);

    std::int64_t Count() const { return blocks_.Count(); }
    double Mean() const { return blocks_.Mean(); }
    const BlockAverage& Blocks() const { return blocks_; }
    // The complete blocks so far, oldest first (a last incomplete block is not among them).
    const std::vector<double>& Kept() const { return kept_; }
    // Steps per kept value: 1 until the run outgrows 2 KeptMost steps.
    std::int64_t BlockLength() const { return blockLength_; }

    static constexpr std::size_t KeptMost = 2048;

  private:
    BlockAverage blocks_;
    std::vector<double> kept_;
    std::int64_t blockLength_ = 1;
    double partialSum_ = 0;
    std::int64_t partialCount_ = 0;
};
