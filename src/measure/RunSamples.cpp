#include "measure/RunSamples.h"

#include "engine/SimulationState.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int SpeedBins = 40;
// Bins of 0.05 resolve a liquid's first peak; a large box gets 100 wider ones.
constexpr double PairBinWidth = 0.05;
constexpr int MostPairBins = 100;
// Pair distances are taken at the first snapshot of a run and every 10th after it: they
// change little in 10 steps, and all pairs cost N^2/2 each time.
constexpr int PairSampleInterval = 10;
} // namespace

double SpeedRange(const SimulationState& s) {
    double fastest2 = 0, sum2 = 0;
    for (int k = 1; k <= s.ParticleCount; ++k) {
        const double v2 = s.VX[k] * s.VX[k] + s.VY[k] * s.VY[k];
        fastest2 = std::max(fastest2, v2);
        sum2 += v2;
    }
    const double T = s.ParticleCount > 0 ? 0.5 * sum2 / s.ParticleCount : 0;
    // A 2-D Maxwell-Boltzmann distribution at 2T leaves exp(-9) of its speeds beyond 6 sqrt(T).
    const double range = std::max(1.5 * std::sqrt(fastest2), 6 * std::sqrt(T));
    return range > 0 && std::isfinite(range) ? range : 1.0;
}

void RunSamples::Begin(SimulationState& s, double fade) {
    if (fade > 0 && Matches(s.ParticleCount, s.BoxWidth, s.BoxHeight) && !speeds_.counts.empty()) {
        speeds_.Fade(fade);
        distances_.Fade(fade);
    } else {
        n_ = s.ParticleCount, lx_ = s.BoxWidth, ly_ = s.BoxHeight;
        speeds_.Reset(SpeedRange(s), SpeedBins);
        const double half = std::min(0.5 * std::min(s.BoxWidth, s.BoxHeight), pairRange_);
        const int bins =
            std::clamp(static_cast<int>(std::ceil(half / PairBinWidth)), 1, MostPairBins);
        distances_.Reset(half, bins);
    }
    unwrapper_.Start(s);
    runSnapshots_ = 0;
}

void RunSamples::Sample(SimulationState& s) {
    AddSpeeds(speeds_, s.VX, s.VY, s.ParticleCount);
    if (runSnapshots_ % PairSampleInterval == 0) {
        AddPairDistances(distances_, s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight);
    }
    unwrapper_.Step(s); // a snapshot without a step before it finds no crossing
    ++runSnapshots_;
    ++sampleCount_;
}
