/*
 * Thins a growing series by doubling its stride whenever the cap is passed, then redraws it.
 */
#include "control/ThinnedSeries.h"

#include <cstddef>

void ThinnedSeries::Add(Series& series, double x, double y) {
    // Counting from 0 keeps the first arrival.
    if (arrived_++ % stride_ != 0) {
        series.SetDropped(Dropped());
        return;
    }
    kept_.push_back({x, y});
    if (kept_.size() <= static_cast<std::size_t>(cap_)) {
        series.AddXY(x, y);
        return;
    }
    // Keep the arrivals at multiples of the doubled stride: the even places.
    std::size_t to = 0;
    // With a cap of 1000, arrival 1000 makes 1001 kept; 501 remain, the stride becomes 2 and
    // arrival 1002 is the next kept.
    for (std::size_t from = 0; from < kept_.size(); from += 2) {
        kept_[to++] = kept_[from];
    }
    kept_.resize(to);
    stride_ *= 2;
    series.Clear();
    for (const auto& p : kept_) {
        series.AddXY(p[0], p[1]);
    }
    series.SetDropped(Dropped());
}

void ThinnedSeries::Clear(Series& series) {
    kept_.clear();
    arrived_ = 0;
    stride_ = 1;
    series.Clear();
}
