#include "plot/AxisTicks.h"

#include "measure/NumberFormat.h"

#include <algorithm>
#include <cmath>

double RoundStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        // A small allowance, so that a raw step of exactly 2 * 10^k is not rounded up.
        if (factor * power >= raw * (1 - 1e-12)) {
            return factor * power;
        }
    }
    return 10 * power;
}

namespace {

// The value of one unit in the 4th significant digit of `magnitude`: labels of ticks
// closer than this would read the same.
double FourthDigitUnit(double magnitude) {
    return magnitude > 0 ? std::pow(10.0, std::floor(std::log10(magnitude)) - 3) : 0;
}

// Ticks with the given step over the padded data range [low, high].
AxisTicks TicksWithStep(double low, double high, double dataLow, double dataHigh, double step,
                        char separator) {
    AxisTicks t;
    t.step = step;
    long long first = static_cast<long long>(std::floor(low / step));
    long long last = static_cast<long long>(std::ceil(high / step));
    // Zero stays the edge when the data lie on one side of it.
    if (dataLow > 0 && first < 0) {
        first = 0;
    }
    if (dataHigh < 0 && last > 0) {
        last = 0;
    }
    t.low = static_cast<double>(first) * step;
    t.high = static_cast<double>(last) * step;
    for (long long k = first; k <= last; ++k) {
        const double value = static_cast<double>(k) * step;
        t.values.push_back(value);
        t.labels.push_back(FormatGeneral4(value, separator));
    }
    return t;
}

} // namespace

AxisTicks ChooseTicks(double dataLow, double dataHigh, int maxTicks, char separator,
                      const TicksFit& fits) {
    const bool noData =
        !(dataLow <= dataHigh) || !std::isfinite(dataLow) || !std::isfinite(dataHigh);
    if (noData) { // the unit range
        dataLow = 0;
        dataHigh = 1;
    }
    const double span = dataHigh - dataLow;
    const double magnitude = std::max(std::fabs(dataLow), std::fabs(dataHigh));
    const double margin =
        noData ? 0 : (span > 0 ? span * 0.05 : (magnitude > 0 ? magnitude * 0.1 : 1));
    // A step of at least one unit of the 4th digit, so that neighbouring labels differ.
    const double unit = FourthDigitUnit(magnitude + margin);
    const double low = dataLow - margin, high = dataHigh + margin;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low)) {
        AxisTicks t;
        t.low = dataLow;
        t.high = dataHigh;
        t.step = span;
        t.values = {dataLow, dataHigh};
        t.labels = {FormatGeneral4(dataLow, separator), FormatGeneral4(dataHigh, separator)};
        return t;
    }
    AxisTicks best;
    for (int count = std::max(maxTicks, 2); count >= 2; --count) {
        const double step = RoundStep(std::max((high - low) / (count - 1), unit));
        best = TicksWithStep(low, high, dataLow, dataHigh, step, separator);
        if (static_cast<int>(best.values.size()) <= maxTicks + 1 && (!fits || fits(best))) {
            return best;
        }
    }
    return best;
}
