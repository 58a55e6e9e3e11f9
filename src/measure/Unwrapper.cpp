#include "measure/Unwrapper.h"

#include "engine/SimulationState.h"
#include "engine/Threads.h"

#include <vector>

void Unwrapper::Start() {
    const SimulationState& s = State;
    for (ParticleArray* a : {&lastX_, &lastY_, &startX_, &startY_, &crossX_, &crossY_}) {
        a->Grow(s.ParticleCount);
    }
    for (int k = 1; k <= s.ParticleCount; ++k) {
        lastX_[k] = startX_[k] = s.X[k];
        lastY_[k] = startY_[k] = s.Y[k];
        crossX_[k] = crossY_[k] = 0;
    }
    edgeCrossings_ = 0;
    lastKept_ = true;
}

namespace {

// One coordinate of Unwrapper::Step over n particles: a jump of more than half a side is
// an edge crossing. Written without branches, so that it runs in vector registers; it runs
// after every time step, where a plain loop would cost a sparse system a fifth of its time.
// Returns how many edges were crossed, either way.
__attribute__((target_clones("avx512f", "avx2", "default"))) double
CountCrossings(const double* now, double* last, double* crossings, int n, double half) {
    double total = 0;
    for (int k = 0; k < n; ++k) {
        const double d = now[k] - last[k];
        const double left = static_cast<double>(d > half), right = static_cast<double>(d < -half);
        crossings[k] += right - left;
        total += right + left;
        last[k] = now[k];
    }
    return total;
}

} // namespace

void Unwrapper::Step() {
    const SimulationState& s = State;
    if (s.DeparturesListed) {
        // Only the particles the step moved back into the box: no pass over them all.
        for (const std::vector<Departure>& part : s.Leaving) {
            for (const Departure& d : part) {
                crossX_[d.k] += d.wrapX;
                crossY_[d.k] += d.wrapY;
                edgeCrossings_ += (d.wrapX != 0 ? 1 : 0) + (d.wrapY != 0 ? 1 : 0);
            }
        }
        lastKept_ = false;
        return;
    }
    if (!lastKept_) {
        // The engine stopped listing them (not within a run): compare from here on.
        for (int k = 1; k <= s.ParticleCount; ++k) {
            lastX_[k] = s.X[k];
            lastY_[k] = s.Y[k];
        }
        lastKept_ = true;
        return;
    }
    // Each particle on its own: by parts on the engine's threads in a large system.
    const int n = s.ParticleCount;
    const int parts = ThreadsFor(n, s.Threads);
    std::vector<double> crossed(static_cast<std::size_t>(parts), 0.0);
    ForParts(0, n, parts, [&](int part, int from, int to) {
        crossed[static_cast<std::size_t>(part)] =
            CountCrossings(s.X.data() + from, lastX_.data() + from, crossX_.data() + from,
                           to - from, 0.5 * s.BoxWidth) +
            CountCrossings(s.Y.data() + from, lastY_.data() + from, crossY_.data() + from,
                           to - from, 0.5 * s.BoxHeight);
    });
    for (const double c : crossed) {
        edgeCrossings_ += static_cast<long long>(c);
    }
}

double Unwrapper::MeanSquaredDisplacement() const {
    const SimulationState& s = State;
    double sum = 0;
    for (int k = 1; k <= s.ParticleCount; ++k) {
        const double dx = s.X[k] + crossX_[k] * s.BoxWidth - startX_[k];
        const double dy = s.Y[k] + crossY_[k] * s.BoxHeight - startY_[k];
        sum += dx * dx + dy * dy;
    }
    return sum / s.ParticleCount;
}
