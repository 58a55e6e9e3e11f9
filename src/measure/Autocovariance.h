#pragma once

#include <cstddef>
#include <vector>

// The autocovariance of a series about its mean, gamma(k) = (1/n) sum_t (x_t - m)(x_{t+k} - m)
// for the lags k = 0 .. n-1 (the biased form, which keeps the sequence positive definite).
// By fast Fourier transform of the zero-padded series: O(n log n).
std::vector<double> Autocovariance(const std::vector<double>& series);

// The series less its mean.
std::vector<double> Centred(const std::vector<double>& series);
// gamma(k) of a centred series by its direct sum, for a lag k below its length.
double LagCovariance(const std::vector<double>& centred, std::size_t k);
