#include "measure/Distributions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void Histogram::Reset(double upper, int bins) {
    high = upper;
    counts.assign(static_cast<std::size_t>(std::max(bins, 1)), 0.0);
    beyond = total = samples = 0;
}

void Histogram::Add(double value, double weight) {
    total += weight;
    const double bin = value / high * static_cast<double>(counts.size());
    if (bin < static_cast<double>(counts.size())) {
        counts[static_cast<std::size_t>(bin)] += weight;
    } else {
        beyond += weight;
    }
}

void Histogram::Fade(double factor) {
    for (double& c : counts) {
        c *= factor;
    }
    beyond *= factor;
    total *= factor;
    samples *= factor;
}

void AddSpeeds(Histogram& h, const ParticleArray& VX, const ParticleArray& VY, int N) {
    for (int k = 1; k <= N; ++k) {
        h.Add(std::sqrt(VX[k] * VX[k] + VY[k] * VY[k]));
    }
    h.samples += 1;
}

void AddPairDistances(Histogram& h, const ParticleArray& X, const ParticleArray& Y, int N,
                      double Lx, double Ly) {
    const double high2 = h.high * h.high;
    const double scale = static_cast<double>(h.counts.size()) / h.high;
    for (int i = 1; i < N; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            // Positions lie inside the box, so the nearer image is |d| or the side less |d|.
            double dx = std::fabs(X[i] - X[j]);
            double dy = std::fabs(Y[i] - Y[j]);
            dx = std::min(dx, Lx - dx);
            dy = std::min(dy, Ly - dy);
            const double r2 = dx * dx + dy * dy;
            if (r2 < high2) {
                const auto bin = static_cast<std::size_t>(std::sqrt(r2) * scale);
                h.counts[std::min(bin, h.counts.size() - 1)] += 1;
            }
        }
    }
    const double pairs = 0.5 * N * (N - 1.0);
    h.total += pairs;
    h.samples += 1;
}

std::vector<double> DensityPerBin(const Histogram& h) {
    std::vector<double> density(h.counts.size(), 0.0);
    const double norm = h.total * h.BinWidth();
    for (std::size_t b = 0; b < h.counts.size() && norm > 0; ++b) {
        density[b] = h.counts[b] / norm;
    }
    return density;
}

std::vector<double> PairDistribution(const Histogram& h, int N, double area) {
    std::vector<double> g(h.counts.size(), 0.0);
    const double width = h.BinWidth();
    const double pairs = 0.5 * N * (N - 1.0) * h.samples;
    for (std::size_t b = 0; b < h.counts.size() && pairs > 0; ++b) {
        const double r1 = width * static_cast<double>(b), r2 = r1 + width;
        const double ring = std::numbers::pi * (r2 * r2 - r1 * r1);
        g[b] = h.counts[b] / (pairs * ring / area);
    }
    return g;
}

double MaxwellBoltzmann2D(double v, double T) {
    return v / T * std::exp(-v * v / (2 * T));
}
