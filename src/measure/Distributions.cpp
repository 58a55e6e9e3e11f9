/*
 * Gathers speeds and pair distances into weighted histograms and turns them into normalised curves
 * and comma-separated rows. Sampling adds to the bins and raises `samples` once per configuration,
 * while `total` also counts what falls outside the range, so that the curves are normalised by
 * everything seen. Pair distances use the nearest periodic image and go through a cell grid when
 * the system is large and the box wide enough, otherwise through a plain double loop. Particles
 * are numbered from 1 throughout.
 */
#include "measure/Distributions.h"

#include "engine/PeriodicWrap.h"
#include "measure/FullPrecision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void Histogram::Reset(double upper, int bins) {
    high = upper;
    // At least one bin is kept, so `counts` is not empty even when 0 or fewer are asked for.
    counts.assign(static_cast<std::size_t>(std::max(bins, 1)), 0.0);
    beyond = total = samples = 0;
}

void Histogram::Add(double value, double weight) {
    total += weight;
    // With a range of 5 in 100 bins, 1.23 gives 24.6 and lands in bin 24. A value equal to `high`
    // counts as beyond. Values must not be negative, since the cast to an unsigned index has no
    // place for them.
    const double bin = value / high * static_cast<double>(counts.size());
    if (bin < static_cast<double>(counts.size())) {
        counts[static_cast<std::size_t>(bin)] += weight;
    } else {
        beyond += weight;
    }
}

// Bins, totals and samples shrink by the same factor, so the normalised curves stay as they are
// while later samples weigh more, for a factor below 1.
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

namespace {

// Adds the pair (i, j) if it lies within the histogram.
inline void AddPair(Histogram& h, const ParticleArray& X, const ParticleArray& Y, int i, int j,
                    double Lx, double Ly, double high2, double scale) {
    // Positions lie inside the box, so the nearer image is |d| or the side less |d|.
    double dx = std::fabs(X[i] - X[j]);
    double dy = std::fabs(Y[i] - Y[j]);
    // In a box of side 10, particles at 0.5 and 9.5 are 9 apart directly but 1 apart across the
    // edge.
    dx = std::min(dx, Lx - dx);
    dy = std::min(dy, Ly - dy);
    const double r2 = dx * dx + dy * dy;
    // Comparing squares spares the square root for pairs out of range.
    if (r2 < high2) {
        const auto bin = static_cast<std::size_t>(std::sqrt(r2) * scale);
        // Rounding can lift a distance just under the range to an index one past the end; the min
        // puts it in the last bin.
        h.counts[std::min(bin, h.counts.size() - 1)] += 1;
    }
}

// A large system's pairs through cells at least as wide as the histogram's range: each
// cell with itself and four of its neighbours, so every pair within range once.
void AddPairsByCells(Histogram& h, const ParticleArray& X, const ParticleArray& Y, int N, double Lx,
                     double Ly, int cx, int cy, double high2, double scale) {
    // Each cell holds a linked list: `head` gives its first particle and `next` the one after. 0
    // ends a list, which works because no particle has the number 0.
    std::vector<int> head(static_cast<std::size_t>(cx) * cy, 0), next(N + 1, 0);
    for (int k = 1; k <= N; ++k) {
        const int a = CellAlong(X[k], Lx, cx);
        const int b = CellAlong(Y[k], Ly, cy);
        int& first = head[static_cast<std::size_t>(b) * cx + a];
        next[k] = first;
        first = k;
    }
    // Half of the eight neighbours; the other four reach this cell from their own side. It takes
    // at least 3 cells each way: with 2, the right-hand neighbour of each cell would be the other
    // one, and their pairs would be counted twice.
    const int offsets[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (int b = 0; b < cy; ++b) {
        for (int a = 0; a < cx; ++a) {
            const int own = head[static_cast<std::size_t>(b) * cx + a];
            for (int i = own; i != 0; i = next[i]) {
                // Starting after i in the list meets each pair within the cell once.
                for (int j = next[i]; j != 0; j = next[j]) {
                    AddPair(h, X, Y, i, j, Lx, Ly, high2, scale);
                }
            }
            for (const auto& o : offsets) {
                // Adding cx keeps the column from going negative at a = 0 with offset -1; the row
                // offsets are 0 or 1 and need no such help.
                const int na = (a + o[0] + cx) % cx, nb = (b + o[1]) % cy;
                const int other = head[static_cast<std::size_t>(nb) * cx + na];
                for (int i = own; i != 0; i = next[i]) {
                    for (int j = other; j != 0; j = next[j]) {
                        AddPair(h, X, Y, i, j, Lx, Ly, high2, scale);
                    }
                }
            }
        }
    }
}

} // namespace

namespace {

// Whether every one of particles 1..N lies in the box (the pair loops read them so).
bool AllInside(const ParticleArray& X, const ParticleArray& Y, int N, double Lx, double Ly) {
    for (int k = 1; k <= N; ++k) {
        if (!(X[k] >= 0 && X[k] <= Lx && Y[k] >= 0 && Y[k] <= Ly)) {
            return false;
        }
    }
    return true;
}

} // namespace

void AddPairDistances(Histogram& h, const ParticleArray& X, const ParticleArray& Y, int N,
                      double Lx, double Ly) {
    if (!AllInside(X, Y, N, Lx, Ly)) {
        // A system that left the box (the window's wrap corrects a step's move once): its
        // distances are those of the positions brought fully back in.
        ParticleArray x = X, y = Y;
        // Works on copies, so the caller's positions stay unwrapped. The call below then relies on
        // IntoBox leaving each coordinate within 0 to the side.
        for (int k = 1; k <= N; ++k) {
            x[k] = IntoBox(X[k], Lx);
            y[k] = IntoBox(Y[k], Ly);
        }
        AddPairDistances(h, x, y, N, Lx, Ly);
        return;
    }
    const double high2 = h.high * h.high;
    const double scale = static_cast<double>(h.counts.size()) / h.high;
    // Rounding down makes each cell at least as wide as the range: a side of 33.5 and a range of 5
    // give 6 cells about 5.58 wide. Narrower cells would lose pairs two cells apart.
    const int cx = h.high > 0 ? static_cast<int>(Lx / h.high) : 0;
    const int cy = h.high > 0 ? static_cast<int>(Ly / h.high) : 0;
    if (N > 1000 && cx >= 3 && cy >= 3) {
        AddPairsByCells(h, X, Y, N, Lx, Ly, cx, cy, high2, scale);
    } else {
        for (int i = 1; i < N; ++i) {
            for (int j = i + 1; j <= N; ++j) {
                AddPair(h, X, Y, i, j, Lx, Ly, high2, scale);
            }
        }
    }
    // Counts every pair, in range or not, because AddPair raises only the bins: 1000 particles add
    // 499500.
    const double pairs = 0.5 * N * (N - 1.0);
    h.total += pairs;
    h.samples += 1;
}

// Divides by `total`, so the curve's area is the share of the weight that fell within the range.
// An empty histogram gives zeros.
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

std::string SpeedTableRows(const Histogram& h, double T, const std::string& lead) {
    std::string text;
    const std::vector<double> d = DensityPerBin(h);
    for (std::size_t b = 0; b < d.size(); ++b) {
        const double low = h.BinWidth() * static_cast<double>(b), high = low + h.BinWidth();
        // The theoretical speed density is taken at the middle of the bin, next to the measured
        // mean over it.
        text += lead + FullPrecision(low) + "," + FullPrecision(high) + "," + FullPrecision(d[b]) +
                "," + FullPrecision(MaxwellBoltzmann2D(0.5 * (low + high), T)) + "\n";
    }
    return text;
}

std::string PairTableRows(const Histogram& h, int N, double area, const std::string& lead) {
    std::string text;
    const std::vector<double> g = PairDistribution(h, N, area);
    for (std::size_t b = 0; b < g.size(); ++b) {
        const double low = h.BinWidth() * static_cast<double>(b);
        text += lead + FullPrecision(low) + "," + FullPrecision(low + h.BinWidth()) + "," +
                FullPrecision(g[b]) + "\n";
    }
    return text;
}

double MaxwellBoltzmann2D(double v, double T) {
    // The two-dimensional speed density for unit mass and temperature in energy units; it peaks at
    // v = sqrt(T) and needs T above 0.
    return v / T * std::exp(-v * v / (2 * T));
}
