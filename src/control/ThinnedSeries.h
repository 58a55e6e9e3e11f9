#pragma once

#include "control/Face.h"

#include <array>
#include <vector>

// A series that may grow without end (the movie's energies), kept to at most `cap` points:
// when it would pass the cap, every second point is dropped and from then on only every
// second new one is kept, so the chart holds the whole history at an even, coarser spacing.
class ThinnedSeries {
  public:
    explicit ThinnedSeries(int cap) : cap_(cap) {}
    void Add(Series& series, double x, double y);
    void Clear(Series& series);
    // Arrivals per kept point: 1 until the first thinning, then 2, 4, ...
    long Stride() const { return stride_; }

  private:
    int cap_;
    std::vector<std::array<double, 2>> kept_;
    long arrived_ = 0;
    long stride_ = 1;
};
