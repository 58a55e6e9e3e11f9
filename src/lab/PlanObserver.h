#pragma once

#include "lab/RecordFields.h"
#include "lab/RunLoop.h"

#include <memory>
#include <string>
#include <vector>

class RunSamples;
struct SimulationState;

// The count an observer's period is kept by: the steps of the plan under way (the first is
// 1), or the system's step number, which continues a loaded state's count.
enum class StepClock { Plan, System };

// When an observer looks at the steps: after every `steps`-th step of its clock (0: never),
// and after the plan's last step too when `andLast`.
struct Period {
    long long steps = 0;
    StepClock clock = StepClock::Plan;
    bool andLast = false;
};

// The step a plan has just taken: the run loop's account of it, the plan's steps so far of
// its total, the system's step number, and the run or point it belongs to.
struct PlanStep {
    const StepTaken& taken;
    long long done;
    long long total;
    long long step;
    long long number;         // the run or point
    const std::string& phase; // "run 3", "point 2 (equilibration)"

    // Whether `period` picks this step.
    bool Picks(const Period& period) const;
    // "step 37 of 100 of run 2"
    std::string Where() const;
};

// A measured run or sweep point that has ended: its record, and its samples when the plan
// takes them.
struct MeasuredEnd {
    enum class Kind { Run, Point };
    Kind kind;
    long long number;
    const RunOutcome& outcome;
    const ReportFields& record;
    bool opensGroup; // the first of its group: the plan's runs, or a velocity bound's repeats
    std::shared_ptr<const RunSamples> samples; // none unless the plan samples

    // "run" or "point", as the records name their first column.
    const char* KindName() const { return kind == Kind::Run ? "run" : "point"; }
};

// What a plan warns of at the end of a run or point, in this order: the verdict of no
// equilibrium (`text`: the numbers behind it), then the energy watch (`text`: the warning).
struct PlanWarning {
    // TargetMissed: an equilibration ended far from its target temperature.
    enum class Kind { NotInEquilibrium, EnergyMoved, TargetMissed };
    Kind kind;
    std::string text;
};

// What follows a plan besides the run loop (a face's files, progress, callbacks, stop checks
// and reports), each with its own period: AtStep after the steps its period picks, Warn and
// AtEnd at the end of each measured run or sweep point.
class PlanObserver {
  public:
    explicit PlanObserver(Period period = {}) : period_(period) {}
    virtual ~PlanObserver() = default;

    const Period& StepPeriod() const { return period_; }
    virtual void AtStep(SimulationState&, const PlanStep&) {}
    virtual void Warn(const PlanWarning&) {}
    virtual void AtEnd(SimulationState&, const MeasuredEnd&) {}

  private:
    Period period_;
};

// A plan's observers, called in this order.
using PlanObservers = std::vector<PlanObserver*>;
