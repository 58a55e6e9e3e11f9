/*
 * Turns running energy sums into chart points: each is a sum's growth since the last point,
 * divided by steps and particles. Begin or Start must set the starting sums before the first
 * AfterStep.
 */
#include "control/BatchTrace.h"

#include "engine/SimulationState.h"

// m_ is at least 1, since AfterStep divides by it: n = 15 gives 1, n = 100 gives 5.
BatchTrace::BatchTrace(ThinnedSeries& kinetic, Series& kineticSeries, ThinnedSeries& potential,
                       Series& potentialSeries, int n)
    : kinetic_(kinetic), kineticSeries_(kineticSeries), potential_(potential),
      potentialSeries_(potentialSeries), m_(n / 20 == 0 ? 1 : n / 20) {}

void BatchTrace::Begin(SimulationState& s) {
    Start(s, s.KineticSum, s.PotentialSum);
}

void BatchTrace::Start(const SimulationState& s, Real kineticSum, Real potentialSum) {
    kinetic_.Clear(kineticSeries_);
    potential_.Clear(potentialSeries_);
    K0_ = kineticSum;
    P0_ = potentialSum;
    N_ = s.ParticleCount;
}

void BatchTrace::AfterStep(SimulationState&, const StepTaken& step) {
    if (step.k % m_ == 0) {
        const double x = static_cast<double>(step.k) * m_;
        // With m_ = 5 and 10 particles, a sum grown by 100 gives 2.
        kinetic_.Add(kineticSeries_, x, (step.kineticSum - K0_) / m_ / N_);
        potential_.Add(potentialSeries_, x, (step.potentialSum - P0_) / m_ / N_);
        K0_ = step.kineticSum;
        P0_ = step.potentialSum;
    }
}
