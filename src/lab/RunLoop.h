#pragma once

#include "engine/Real.h"
#include "measure/Results.h"

#include <functional>
#include <utility>
#include <vector>

struct SimulationState;

// One time step just taken: its number k of the n of the stretch under way, its kinetic and
// potential energy, and the sums they were added to, as they stand now.
struct StepTaken {
    int k;
    int n;
    Real kinetic;
    Real potential;
    Real kineticSum;
    Real potentialSum;
};

// What follows a run's time steps: chart points, samples, a trajectory, thermo lines, an
// interrupt check. Begin comes before a stretch of steps, AfterStep after each of them.
class StepObserver {
  public:
    virtual ~StepObserver() = default;
    virtual void Begin(SimulationState&) {}
    virtual void AfterStep(SimulationState& s, const StepTaken& step) = 0;
};

// An observer of a function called after each step (a face's small tasks: a chart point, a
// look at its events).
class AfterEachStep : public StepObserver {
  public:
    explicit AfterEachStep(std::function<void(SimulationState&, const StepTaken&)> f)
        : f_(std::move(f)) {}
    void AfterStep(SimulationState& s, const StepTaken& step) override { f_(s, step); }

  private:
    std::function<void(SimulationState&, const StepTaken&)> f_;
};

// An observer of a function called when a stretch of steps begins (a face's samples begun).
class AtBegin : public StepObserver {
  public:
    explicit AtBegin(std::function<void()> f) : f_(std::move(f)) {}
    void Begin(SimulationState&) override { f_(); }
    void AfterStep(SimulationState&, const StepTaken&) override {}

  private:
    std::function<void()> f_;
};

// The observers of a stretch of steps, called in this order.
using StepObservers = std::vector<StepObserver*>;

// What a measured run gives: its results (the state's sums now its averages), its mean
// total energy <K> + <U>, the equilibrium verdict, and the pressure the P-T chart shows,
// (Pvirial + Pflux) / 2.
struct RunOutcome {
    RunResults results;
    Real meanEnergy;
    bool inEquilibrium;
    Real chartPressure;
};

// n time steps of the state's first N particles, adding into the given sums (the state's
// KineticSum and PotentialSum, as a rule) and its other run sums, the observers called after
// each step. The one loop every face runs its steps through.
void RunSteps(SimulationState& s, int N, int n, Real& KineticSum, Real& PotentialSum,
              const StepObservers& observers);

// A measured run begins (a batch, a movie frame, a sweep point's second half): the reference
// positions and velocities taken, the run sums zeroed, the observers begun.
void BeginMeasuredRun(SimulationState& s, const StepObservers& observers);

// A measured run of n steps ends: the correlations, the results (the sums become the run's
// averages in place), the verdict.
RunOutcome EndMeasuredRun(SimulationState& s, int n);

// BeginMeasuredRun, n steps of all the state's particles into its own sums, EndMeasuredRun.
RunOutcome MeasureRun(SimulationState& s, int n, const StepObservers& observers);

// n steps that settle the state, not measured: the observers begun, then the steps into the
// state's own sums (which the measured run that follows zeroes).
void SettleSteps(SimulationState& s, int n, const StepObservers& observers);

// A sweep's velocity bound: the typed bound times a number drawn from the state's generator.
Real SweepVelocityBound(SimulationState& s);

// A sweep point: a fresh configuration at velocity bound V, `settle` steps to equilibrate
// with the `settling` observers (begun first), then MeasureRun of n steps.
RunOutcome SweepPoint(SimulationState& s, Real V, int settle, const StepObservers& settling, int n,
                      const StepObservers& measuring);
