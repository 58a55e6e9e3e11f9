#pragma once

#include "control/ThinnedSeries.h"
#include "lab/RunLoop.h"

// The energy chart's points of a batch of n steps: one per series every n div 20 steps, the
// mean energies per particle since the last; the series are emptied when the batch begins.
class BatchTrace : public StepObserver {
  public:
    BatchTrace(ThinnedSeries& kinetic, Series& kineticSeries, ThinnedSeries& potential,
               Series& potentialSeries, int n);
    // The batch begins with the state's sums as they stand.
    void Begin(SimulationState& s) override;
    // The batch begins with these sums.
    void Start(const SimulationState& s, Real kineticSum, Real potentialSum);
    void AfterStep(SimulationState& s, const StepTaken& step) override;

  private:
    ThinnedSeries& kinetic_;
    Series& kineticSeries_;
    ThinnedSeries& potential_;
    Series& potentialSeries_;
    int m_; // steps a point
    Real K0_ = 0, P0_ = 0, N_ = 0;
};
