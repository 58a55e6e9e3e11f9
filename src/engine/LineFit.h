#pragma once

#include <cstdint>

// The least-squares straight line through one value per step (steps 0, 1, 2, ...), on line
// in constant memory: its slope per step. The values are taken as differences from the
// first, so that a large level does not swamp a small trend.
class LineFit {
  public:
    void Clear() { *this = LineFit{}; }
    void Add(double value);
    std::int64_t Count() const { return count_; }
    // Not-a-number below 2 values.
    double SlopePerStep() const;

  private:
    std::int64_t count_ = 0;
    double first_ = 0;
    double sum_ = 0;         // of y = value - first
    double weightedSum_ = 0; // of k y
};
