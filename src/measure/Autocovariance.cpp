#include "measure/Autocovariance.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

double MeanOf(const std::vector<double>& x) {
    double sum = 0;
    for (const double v : x) {
        sum += v;
    }
    return x.empty() ? 0 : sum / static_cast<double>(x.size());
}

// The roots e^{-2 pi i k / n} for k < n/2: exact sines and cosines every 64 entries, products
// between them (a few roundings, not n).
void Roots(std::size_t n, std::vector<double>& re, std::vector<double>& im) {
    re.resize(n / 2);
    im.resize(n / 2);
    const double angle = -2 * std::numbers::pi / static_cast<double>(n);
    const double stepRe = std::cos(angle), stepIm = std::sin(angle);
    for (std::size_t k = 0; k < n / 2; ++k) {
        if (k % 64 == 0) {
            re[k] = std::cos(angle * static_cast<double>(k));
            im[k] = std::sin(angle * static_cast<double>(k));
        } else {
            re[k] = re[k - 1] * stepRe - im[k - 1] * stepIm;
            im[k] = re[k - 1] * stepIm + im[k - 1] * stepRe;
        }
    }
}

// In-place radix-2 transform, sum_t a_t e^{-2 pi i k t / n}, of a power-of-two length, the
// real and imaginary parts in two arrays.
struct Transform {
    explicit Transform(std::size_t n) : n(n) { Roots(n, rootRe, rootIm); }

    void operator()(std::vector<double>& re, std::vector<double>& im) const {
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            std::size_t bit = n >> 1;
            for (; (j & bit) != 0; bit >>= 1) {
                j ^= bit;
            }
            j |= bit;
            if (i < j) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
        }
        for (std::size_t half = 1; half < n; half *= 2) {
            const std::size_t stride = n / (2 * half);
            for (std::size_t start = 0; start < n; start += 2 * half) {
                for (std::size_t k = 0; k < half; ++k) {
                    const double wr = rootRe[k * stride], wi = rootIm[k * stride];
                    const std::size_t p = start + k, q = p + half;
                    const double vr = re[q] * wr - im[q] * wi;
                    const double vi = re[q] * wi + im[q] * wr;
                    re[q] = re[p] - vr;
                    im[q] = im[p] - vi;
                    re[p] += vr;
                    im[p] += vi;
                }
            }
        }
    }

    std::size_t n;
    std::vector<double> rootRe, rootIm;
};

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
    std::vector<double> re(size, 0.0), im(size, 0.0);
    for (std::size_t t = 0; t < n; ++t) {
        re[t] = series[t] - mean;
    }
    const Transform transform(size);
    transform(re, im);
    // The power spectrum is real and even: transformed again it gives the sums, times size.
    for (std::size_t k = 0; k < size; ++k) {
        re[k] = re[k] * re[k] + im[k] * im[k];
        im[k] = 0;
    }
    transform(re, im);
    std::vector<double> gamma(n);
    const double scale = 1.0 / (static_cast<double>(size) * static_cast<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        gamma[k] = re[k] * scale;
    }
    return gamma;
}

std::vector<double> Centred(const std::vector<double>& series) {
    const double mean = MeanOf(series);
    std::vector<double> centred(series.size());
    for (std::size_t t = 0; t < series.size(); ++t) {
        centred[t] = series[t] - mean;
    }
    return centred;
}

double LagCovariance(const std::vector<double>& centred, std::size_t k) {
    const std::size_t n = centred.size();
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
    return ((s[0] + s[1]) + (s[2] + s[3])) / static_cast<double>(n);
}
