#pragma once

#include "lab/PlanObserver.h"
#include "lab/RunPlan.h"
#include "measure/Unwrapper.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RunSamples;
struct SimulationState;

// Takes a plan of runs or of sweep points through the run loop, the one place either is
// written for the faces: it names each stretch of steps, follows the particles across the
// edges, samples the distributions when asked, makes each run's record and warnings, and calls
// the observers when their periods say.
class PlanDriver : private StepObserver {
  public:
    struct Settings {
        bool sample = false;  // the speed and pair distributions of each run or point
        std::string timeStep; // the input the energy watch names ("--time-step")
    };
    // `step` is the system's step number, advanced with every step taken.
    PlanDriver(SimulationState& s, long long& step, PlanObservers observers, Settings settings);

    // The plan's runs: whether each was in equilibrium (they stop after one that was not).
    // With a target, its equilibration comes first, and each run's record names it.
    bool Run(const RunsPlan& plan, std::optional<TemperatureTarget> target = std::nullopt);
    // The sweep: whether every point was in equilibrium. With `temperatures` (one for each of
    // the plan's points), each point's lattice is at the typed velocity bound and its settling
    // steps are coupled to its temperature.
    bool Sweep(const SweepPlan& plan, const std::vector<double>& temperatures = {});

    // Where the plan stopped when it threw: in a step (an arithmetic fault, "step 4 of run 2")
    // or after one ("step 37 of 100 of run 2").
    const std::string& StoppedAt() const { return stoppedAt_; }

  private:
    class StretchName;
    void Begin(SimulationState& s) override;
    void AfterStep(SimulationState& s, const StepTaken& taken) override;
    void NewSamples();
    RunOutcome Point(long long point, Real V, int equilibrate, std::optional<double> target);
    // `n` steps coupled to `target` (Thermostat.h) named `name`, the reference energies then
    // those reached.
    void Equilibrate(StepObserver& name, int n, double target);
    // The warnings and the observers' ends of a run or point; whether it was in equilibrium.
    bool End(const MeasuredEnd& end);
    std::string Where(bool inStep) const;
    template <class F> bool Noting(F plan);

    SimulationState& s_;
    long long& step_;
    PlanObservers observers_;
    Settings settings_;
    Unwrapper unwrapper_;
    std::shared_ptr<RunSamples> samples_; // of the run or point under way
    long long done_ = 0, total_ = 0;      // the plan's steps so far, of its total
    long long number_ = 0;                // the run or point under way
    std::string phase_;                   // "run 3", "point 2 (equilibration)"
    int k_ = 0, n_ = 0;                   // the stretch's last step taken, of its steps
    std::string stoppedAt_;
};
