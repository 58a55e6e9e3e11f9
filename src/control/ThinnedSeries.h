#pragma once

#include "control/Face.h"

#include <array>
#include <vector>

// A series that may grow without end (the movie's energies), kept to at most `cap` points:
// when it would pass the cap, every second point is dropped and from then on only every
// second new one is kept, so the chart holds the whole history at an even, coarser spacing.
// The face's series is told how many points were dropped.
class ThinnedSeries {
  public:
    explicit ThinnedSeries(int cap) : cap_(cap) {}
    void Add(Series& series, double x, double y);
    void Clear(Series& series);
    // Arrivals per kept point: 1 until the first thinning, then 2, 4, ...
    long Stride() const { return stride_; }
    // Arrivals not kept: 0 until the first thinning.
    long Dropped() const { return arrived_ - static_cast<long>(kept_.size()); }

  private:
    int cap_;
    std::vector<std::array<double, 2>> kept_;
    long arrived_ = 0;
    long stride_ = 1;
};
