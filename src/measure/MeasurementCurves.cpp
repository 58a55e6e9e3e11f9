/*
 * Turns a measured run and its histograms into the point lists of the charts and the notes that
 * explain them. The speed chart pairs SpeedSteps with MaxwellCurve over the same range of speeds.
 * For the pair chart PairLine comes first, since PairMark takes its points to find how high a mark
 * must reach.
 */
#include "measure/MeasurementCurves.h"

#include "measure/NumberFormat.h"

#include <algorithm>

namespace {

// Intervals, not points: the loop includes both ends.
constexpr int CurveSteps = 120;

} // namespace

double CurveTemperature(const MeasuredRun& run) {
    // In two dimensions with k_B = m = 1 the kinetic energy per particle is T itself: K0 = 30 for
    // 50 particles gives 0.6.
    return run.hasResults ? run.results.Temperature : run.initialKinetic / run.particles;
}

CurvePoints SpeedSteps(const Histogram& speeds) {
    const std::vector<double> density = DensityPerBin(speeds);
    const double width = speeds.BinWidth();
    CurvePoints steps;
    for (std::size_t b = 0; b < density.size(); ++b) {
        // Neighbouring bins share an edge, which draws the riser: at width 0.1 bin 0 ends at (0.1,
        // d0) and bin 1 starts at (0.1, d1).
        steps.emplace_back(width * static_cast<double>(b), density[b]);
        steps.emplace_back(width * static_cast<double>(b + 1), density[b]);
    }
    return steps;
}

CurvePoints MaxwellCurve(const MeasuredRun& run, const Histogram& speeds) {
    const double T = CurveTemperature(run);
    CurvePoints curve;
    // T and the range are tested in the loop condition, so a zero, negative or not-a-number
    // temperature gives no points and never reaches the division by T.
    for (int k = 0; k <= CurveSteps && T > 0 && speeds.high > 0; ++k) {
        const double v = speeds.high * k / CurveSteps;
        curve.emplace_back(v, MaxwellBoltzmann2D(v, T));
    }
    return curve;
}

CurvePoints PairLine(const MeasuredRun& run, const Histogram& distances) {
    // The cast comes before the product, so the sides are not multiplied as integers.
    const double area = static_cast<double>(run.boxWidth) * run.boxHeight;
    const std::vector<double> g = PairDistribution(distances, run.particles, area);
    const double width = distances.BinWidth();
    CurvePoints line;
    for (std::size_t b = 0; b < g.size(); ++b) {
        line.emplace_back(width * (static_cast<double>(b) + 0.5), g[b]);
    }
    return line;
}

CurvePoints PairMark(const CurvePoints& pairs, const Histogram& distances, double r) {
    double top = 1;
    for (const auto& point : pairs) {
        top = std::max(top, point.second);
    }
    // Written as a negation so that a not-a-number r is turned away too; both ends of the range
    // are excluded.
    if (!(r > 0 && r < distances.high)) {
        return {};
    }
    return {{r, 0}, {r, top}};
}

// The last figure is the share of weight past the histogram's end: 5 of 200 gives 2.5 %. An empty
// histogram shows 0 instead of dividing by zero.
std::string SpeedChartNote(const Histogram& h, char separator) {
    return "The speeds |v| of all particles over " + FormatGeneral4(h.samples, separator) +
           " snapshot(s), as a probability density (bins of " +
           FormatGeneral4(h.BinWidth(), separator) +
           "), with the two-dimensional Maxwell-Boltzmann density f(v) = (v/T) exp(-v²/2T) at "
           "the measured temperature. " +
           FormatGeneral4(h.total > 0 ? 100 * h.beyond / h.total : 0, separator) +
           "% of the speeds lie beyond the chart.";
}

// The interval of 10 steps and the half box side are fixed words, not read from the histogram, so
// they have to be changed along with the sampling.
std::string PairChartNote(const Histogram& h, char separator) {
    return "How much more often than in an ideal gas two particles are found a distance r "
           "apart, over " +
           FormatGeneral4(h.samples, separator) +
           " snapshot(s) (one in every 10 steps), up to half the shorter box side (bins of " +
           FormatGeneral4(h.BinWidth(), separator) +
           "). A gas stays near 1 beyond the core; a liquid shows a first peak near 1.1 and "
           "rings after it. The dashed lines mark the potential's cut-off and the hard-core "
           "radius.";
}
