#pragma once

#include "formats/ExtendedXyz.h"
#include "lab/PlanObserver.h"
#include "run/Options.h"
#include "run/Progress.h"
#include "run/ThermoLog.h"

#include <memory>
#include <string>

// The progress bar, told of every step.
class ProgressSteps : public PlanObserver {
  public:
    ProgressSteps(double totalSteps, bool lines)
        : PlanObserver({1}), progress_(totalSteps, lines) {}
    void AtStep(SimulationState&, const PlanStep&) override { progress_.Step(); }

  private:
    Progress progress_;
};

// The trajectory: a frame every --dump-every-th step of the system's count.
class TrajectoryDump : public PlanObserver {
  public:
    TrajectoryDump(const std::string& path, int every)
        : PlanObserver({every, StepClock::System}), dump_(path) {}
    void AtStep(SimulationState& s, const PlanStep& step) override { dump_.Frame(s, step.step); }
    // The frame of the state before the first step.
    void First(const SimulationState& s, long long step) { dump_.Frame(s, step); }
    void Commit() { dump_.Commit(); }

  private:
    XyzDump dump_;
};

// The thermo lines: one every --thermo-every-th step of the system's count.
class ThermoLines : public PlanObserver {
  public:
    ThermoLines(const std::string& path, const std::string& group, int every)
        : PlanObserver({every, StepClock::System}), log_(path, group) {}
    void AtStep(SimulationState& s, const PlanStep& step) override;
    void Commit() { log_.Commit(); }

  private:
    ThermoLog log_;
};

// The interrupt, looked at after every step: the first signal stops the job there.
class InterruptCheck : public PlanObserver {
  public:
    InterruptCheck() : PlanObserver({1}) {}
    void AtStep(SimulationState&, const PlanStep& step) override;
};

// The distributions of each run or point, kept as CSV rows until the job ends.
class DistributionTables : public PlanObserver {
  public:
    void AtEnd(SimulationState& s, const MeasuredEnd& end) override;
    void Save(const JobOptions& o, const std::string& group) const;

  private:
    std::string speeds_, pairs_;
};

// What a job's steps feed besides the driver, as its options ask, in this order: the progress
// bar, the trajectory, the thermo lines, the interrupt check.
struct StepOutputs {
    ProgressSteps progress;
    std::unique_ptr<TrajectoryDump> dump;
    std::unique_ptr<ThermoLines> thermo;
    InterruptCheck interrupt;

    // The trajectory's first frame is the state's now, at step `firstStep`.
    StepOutputs(const JobOptions& o, const SimulationState& s, double totalSteps,
                long long firstStep);
    PlanObservers Observers();
    // The trajectory and thermo lines moved into place.
    void Commit();
};
