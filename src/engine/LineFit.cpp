#include "engine/LineFit.h"

#include <limits>

void LineFit::Add(double value) {
    if (count_ == 0) {
        first_ = value;
    }
    const double y = value - first_;
    sum_ += y;
    weightedSum_ += static_cast<double>(count_) * y;
    ++count_;
}

double LineFit::SlopePerStep() const {
    if (count_ < 2) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // With k = 0 .. n-1: sum k = n(n-1)/2 and n sum k^2 - (sum k)^2 = n^2 (n^2 - 1)/12.
    const double n = static_cast<double>(count_);
    const double covariance = weightedSum_ - 0.5 * (n - 1) * sum_;
    return covariance / (n * (n * n - 1) / 12);
}
