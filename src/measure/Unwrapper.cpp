/*
 * Start takes the present positions as reference and zeroes the counts, Step then adds the wraps
 * that s.Leaving holds, and MeanSquaredDisplacement undoes the wrapping from those counts. Step
 * must run after each time step, and Start again if the particle count grows, since only Start
 * sizes the arrays.
 */
#include "measure/Unwrapper.h"

#include "engine/SimulationState.h"

#include <cmath>
#include <limits>
#include <vector>

void Unwrapper::Start(SimulationState& s) {
    for (ParticleArray* a : {&startX_, &startY_, &crossX_, &crossY_}) {
        a->Grow(s.ParticleCount);
    }
    for (int k = 1; k <= s.ParticleCount; ++k) {
        startX_[k] = s.X[k];
        startY_[k] = s.Y[k];
        crossX_[k] = crossY_[k] = 0;
    }
    edgeCrossings_ = 0;
    for (std::vector<Departure>& part : s.Leaving) {
        part.clear();
    }
}

void Unwrapper::Step(SimulationState& s) {
    for (std::vector<Departure>& part : s.Leaving) {
        for (const Departure& d : part) {
            crossX_[d.k] += d.wrapX + d.moreX;
            crossY_[d.k] += d.wrapY + d.moreY;
            // A large system's particle may be thrown many box lengths: counted up to the most
            // a count holds.
            const double crossed = (d.wrapX != 0 ? 1 : 0) + (d.wrapY != 0 ? 1 : 0) +
                                   std::fabs(d.moreX) + std::fabs(d.moreY);
            constexpr long long most = std::numeric_limits<long long>::max();
            // 9e18 lies below 2^63, so the cast stays in range. The next line compares before it
            // adds, so the sum cannot overflow.
            const long long count = crossed < 9e18 ? static_cast<long long>(crossed) : most;
            edgeCrossings_ = count > most - edgeCrossings_ ? most : edgeCrossings_ + count;
        }
        part.clear(); // taken: a call without a step after this one finds none
    }
}

double Unwrapper::MeanSquaredDisplacement(const SimulationState& s) const {
    double sum = 0;
    for (int k = 1; k <= s.ParticleCount; ++k) {
        // From 9.5 to 0.5 in a box of 10 with one crossing counted: 0.5 + 10 - 9.5 = 1, not -9.
        const double dx = s.X[k] + crossX_[k] * s.BoxWidth - startX_[k];
        const double dy = s.Y[k] + crossY_[k] * s.BoxHeight - startY_[k];
        sum += dx * dx + dy * dy;
    }
    return sum / s.ParticleCount;
}
