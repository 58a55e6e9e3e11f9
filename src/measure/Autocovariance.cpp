#include "measure/Autocovariance.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;

double MeanOf(const std::vector<double>& x) {
    double sum = 0;
    for (const double v : x) {
        sum += v;
    }
    return x.empty() ? 0 : sum / static_cast<double>(x.size());
}

// In-place radix-2 transform, sum_t a_t e^{-2 pi i k t / n}, of a power-of-two length.
void Transform(std::vector<Complex>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j |= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Each root from the table, not by repeated multiplication (no growing rounding).
    std::vector<Complex> roots(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        roots[k] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k) /
                                       static_cast<double>(n));
    }
    for (std::size_t length = 2; length <= n; length *= 2) {
        const std::size_t stride = n / length;
        for (std::size_t start = 0; start < n; start += length) {
            for (std::size_t k = 0; k < length / 2; ++k) {
                const Complex u = a[start + k];
                const Complex v = a[start + k + length / 2] * roots[k * stride];
                a[start + k] = u + v;
                a[start + k + length / 2] = u - v;
            }
        }
    }
}

} // namespace

std::vector<double> Autocovariance(const std::vector<double>& series) {
    const std::size_t n = series.size();
    if (n == 0) {
        return {};
    }
    // Padding to at least 2n keeps the circular sums from wrapping round.
    std::size_t size = 1;
    while (size < 2 * n) {
        size *= 2;
    }
    const double mean = MeanOf(series);
    std::vector<Complex> a(size);
    for (std::size_t t = 0; t < n; ++t) {
        a[t] = series[t] - mean;
    }
    Transform(a);
    // The power spectrum, transformed back (conjugating in and out inverts the transform).
    for (Complex& z : a) {
        z = std::norm(z);
    }
    Transform(a);
    std::vector<double> gamma(n);
    const double scale = 1.0 / (static_cast<double>(size) * static_cast<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        gamma[k] = a[k].real() * scale;
    }
    return gamma;
}

std::vector<double> FirstAutocovariances(const std::vector<double>& series, std::size_t lags) {
    const std::size_t n = series.size();
    const double mean = MeanOf(series);
    std::vector<double> centred(n);
    for (std::size_t t = 0; t < n; ++t) {
        centred[t] = series[t] - mean;
    }
    std::vector<double> gamma(std::min(lags, n));
    for (std::size_t k = 0; k < gamma.size(); ++k) {
        // Four chains of sums, so that the additions need not wait for one another.
        double s[4] = {0, 0, 0, 0};
        const std::size_t count = n - k;
        std::size_t t = 0;
        for (; t + 4 <= count; t += 4) {
            for (std::size_t j = 0; j < 4; ++j) {
                s[j] += centred[t + j] * centred[t + j + k];
            }
        }
        for (; t < count; ++t) {
            s[0] += centred[t] * centred[t + k];
        }
        gamma[k] = ((s[0] + s[1]) + (s[2] + s[3])) / static_cast<double>(n);
    }
    return gamma;
}
