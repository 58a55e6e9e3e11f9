/*
 * Carries out a plan of runs or sweep points by handing stretches of steps to the run loop, with
 * the driver itself as one of the observers. Run and Sweep prepare the samples and the stretch's
 * name, let the loop call Begin and AfterStep, then read the displacement, build the record and
 * pass it to End. samples_, unwrapper_ and the counters are shared by those callbacks and the
 * outer loops, so NewSamples has to come before a measured stretch, and the displacement has to be
 * read before the next stretch begins.
 */
#include "lab/PlanDriver.h"

#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "lab/RunRecords.h"
#include "lab/Thermostat.h"
#include "measure/RunSamples.h"

#include <limits>
#include <utility>

// Names the stretch of steps that follows, begun before the driver itself.
class PlanDriver::StretchName : public StepObserver {
  public:
    StretchName(PlanDriver& driver, long long number, std::string name)
        : driver_(driver), number_(number), name_(std::move(name)) {}
    // The name is set when the stretch starts and not in the constructor, because Point builds
    // both of its names before either stretch runs.
    void Begin(SimulationState&) override {
        driver_.number_ = number_;
        driver_.phase_ = name_;
    }
    void AfterStep(SimulationState&, const StepTaken&) override {}

  private:
    PlanDriver& driver_;
    long long number_;
    std::string name_;
};

// Runs `plan`, noting where it stopped when it throws.
template <class F> bool PlanDriver::Noting(F plan) {
    try {
        return plan();
    } catch (const ArithmeticFault&) {
        // A fault breaks off a step before AfterStep has counted it, so the failing step is one
        // past k_. The exception goes on to the caller; only the place is kept.
        stoppedAt_ = Where(true);
        throw;
    } catch (...) {
        stoppedAt_ = Where(false);
        throw;
    }
}

PlanDriver::PlanDriver(SimulationState& s, long long& step, PlanObservers observers,
                       Settings settings)
    : s_(s), step_(step), observers_(std::move(observers)), settings_(std::move(settings)) {}

bool PlanDriver::Run(const RunsPlan& plan, std::optional<TemperatureTarget> target) {
    total_ = TotalSteps(plan);
    // On overflow the builtin stores a wrapped sum, so the total is then set to the largest long
    // long.
    if (target && __builtin_add_overflow(total_, target->equilibrate, &total_)) {
        total_ = std::numeric_limits<long long>::max();
    }
    const std::optional<double> T =
        target ? std::optional<double>(target->temperature) : std::nullopt;
    return Noting([&] {
        if (target) {
            StretchName name(*this, 0, EquilibrationName);
            Equilibrate(name, target->equilibrate, target->temperature);
        }
        for (int run = 1; run <= plan.runs; ++run) {
            NewSamples();
            StretchName name(*this, run, RunName(run));
            const RunOutcome outcome = MeasureRun(s_, plan.steps, {&name, this});
            const double msd = unwrapper_.MeanSquaredDisplacement(s_);
            // The record is a temporary that MeasuredEnd only refers to. It lives until End
            // returns, so an observer that needs it later must copy it.
            if (!End({MeasuredEnd::Kind::Run, run, outcome, RunRecord(run, outcome, msd, T),
                      run == 1, samples_})) {
                return false;
            }
        }
        return true;
    });
}

bool PlanDriver::Sweep(const SweepPlan& plan, const std::vector<double>& temperatures) {
    total_ = TotalSteps(plan);
    return Noting([&] {
        bool all = true;
        long long point = 0;
        const bool targeted = !temperatures.empty();
        for (int bound = 1; bound <= plan.points; ++bound) {
            // The bound is settled once here, outside the inner loop, so the repeats of one bound
            // share it even when it is drawn at random.
            const Real V = targeted ? s_.MaxVelocity : PointBound(plan, bound, s_);
            const std::optional<double> target =
                targeted ? std::optional<double>(temperatures[bound - 1]) : std::nullopt;
            for (int copy = 1; copy <= plan.repeat; ++copy) {
                // Points are numbered across the repeats: with repeat 3, the first copy of bound 2
                // is point 4.
                ++point;
                const RunOutcome outcome = Point(point, V, plan.equilibrate, target);
                const double msd = unwrapper_.MeanSquaredDisplacement(s_);
                const bool in =
                    End({MeasuredEnd::Kind::Point, point, outcome,
                         PointRecord(point, V, s_, outcome, msd, target), copy == 1, samples_});
                // With keepGoing, one point out of equilibrium makes the final answer false while
                // the remaining points still run.
                all = all && in;
                if (!in && !plan.keepGoing) {
                    return false;
                }
            }
        }
        return all;
    });
}

void PlanDriver::NewSamples() {
    // Each run or point gets a new object instead of a cleared one, so an observer that kept the
    // samples of an earlier end still holds them unchanged.
    samples_ = settings_.sample ? std::make_shared<RunSamples>() : nullptr;
    if (samples_) {
        samples_->LimitPairRange(LargestPairRange);
    }
}

RunOutcome PlanDriver::Point(long long point, Real V, int equilibrate,
                             std::optional<double> target) {
    NewSamples();
    StretchName settling(*this, point, SettlingName(point)),
        measured(*this, point, PointName(point));
    if (!target) {
        return SweepPoint(s_, V, equilibrate, {&settling, this}, equilibrate, {&measured, this});
    }
    // The same order as SweepPoint, with the coupled equilibration in place of the plain settling:
    // the new configuration must exist before it is settled, and settled before it is measured.
    ReconfigureSystem(s_, V);
    Equilibrate(settling, equilibrate, *target);
    return MeasureRun(s_, equilibrate, {&measured, this});
}

void PlanDriver::Equilibrate(StepObserver& name, int n, double target) {
    const Real reached = EquilibrateAt(s_, n, target, {&name}, {this});
    const std::string missed = TargetMissedWarning(phase_, reached, target, settings_.timeStep);
    // An empty text means there is nothing to warn of. This warning goes out before the measured
    // steps start, not with those End collects.
    if (!missed.empty()) {
        for (PlanObserver* observer : observers_) {
            observer->Warn({PlanWarning::Kind::TargetMissed, missed});
        }
    }
}

// The one place a plan's warnings are raised (the verdict first, then the energy watch), each
// to every observer before the ends.
bool PlanDriver::End(const MeasuredEnd& end) {
    const std::string name =
        end.kind == MeasuredEnd::Kind::Run ? RunName(end.number) : PointName(end.number);
    std::vector<PlanWarning> warnings;
    if (!end.outcome.inEquilibrium) {
        warnings.push_back(
            {PlanWarning::Kind::NotInEquilibrium, NotInEquilibriumDetail(s_, end.outcome, name)});
    }
    std::string moved = EnergyMovedWarning(name, end.outcome.results, settings_.timeStep);
    if (!moved.empty()) {
        warnings.push_back({PlanWarning::Kind::EnergyMoved, std::move(moved)});
    }
    for (const PlanWarning& warning : warnings) {
        for (PlanObserver* observer : observers_) {
            observer->Warn(warning);
        }
    }
    for (PlanObserver* observer : observers_) {
        observer->AtEnd(s_, end);
    }
    // The verdict goes back to Run and Sweep, which decide on stopping only after the observers
    // have had the record.
    return end.outcome.inEquilibrium;
}

void PlanDriver::Begin(SimulationState& s) {
    // With k_ back at 0, a fault in the stretch's first step is reported as step 1.
    k_ = 0;
    unwrapper_.Start(s);
    if (samples_) {
        samples_->Begin(s);
    }
}

void PlanDriver::AfterStep(SimulationState& s, const StepTaken& taken) {
    // The counts are advanced before the observers are called, so they see this step included, and
    // an exception one of them throws is placed after this step.
    ++step_;
    ++done_;
    k_ = taken.k;
    n_ = taken.n;
    unwrapper_.Step(s);
    if (samples_) {
        samples_->Sample(s);
    }
    // `at` refers to `taken` and phase_ instead of copying them, so it is good only during these
    // calls.
    const PlanStep at{taken, done_, total_, step_, number_, phase_};
    for (PlanObserver* observer : observers_) {
        if (at.Picks(observer->StepPeriod())) {
            observer->AtStep(s, at);
        }
    }
}

std::string PlanDriver::Where(bool inStep) const {
    // A fault in the fourth step of run 2 finds k_ at 3 and gives "step 4 of run 2".
    return inStep ? "step " + std::to_string(k_ + 1) + " of " + phase_
                  : "step " + std::to_string(k_) + " of " + std::to_string(n_) + " of " + phase_;
}
