#pragma once

#include "engine/StepSeries.h"

#include <cstdint>

// Every step's value since the last configuration or loaded state, for the correlation
// time of the state rather than of one run. Two StepSeries take turns: the newer starts when
// the trajectory is twice as long as it was at the older's start, and then the older is
// dropped, so that the one read (Settled) always holds the latest half to three quarters of
// the trajectory, past its early settling. Bounded memory however long the trajectory.
class TrajectorySeries {
  public:
    void Clear();
    void Add(double value);

    std::int64_t Count() const { return count_; }
    // The older of the two: the trajectory from FirstStep() on.
    const StepSeries& Settled() const { return older_; }
    std::int64_t FirstStep() const { return olderStart_; }

  private:
    StepSeries older_;
    StepSeries newer_;
    std::int64_t count_ = 0;
    std::int64_t olderStart_ = 0;
    std::int64_t newerStart_ = FirstTurn;

    static constexpr std::int64_t FirstTurn = 64;
};
