/*
 * Advances the state step by step and shows each step's energies to the observers in list order. A
 * measured run is bracketed by BeginMeasuredRun, which resets the sums, and EndMeasuredRun, which
 * turns them into means; settling uses the same loop without that bracket. The sums live in the
 * state, so what they mean depends on which of these calls came last.
 */
#include "lab/RunLoop.h"

#include "engine/SimulationState.h"
#include "engine/System.h"
#include "measure/Equilibrium.h"
#include "measure/RunBracket.h"

void RunSteps(SimulationState& s, int N, int n, Real& KineticSum, Real& PotentialSum,
              const StepObservers& observers) {
    for (int k = 1; k <= n; ++k) {
        // StepSystem only adds to the sums, so their values before the step are kept and
        // subtracted to get the step's own energies.
        const Real kinetic = KineticSum, potential = PotentialSum;
        StepSystem(s, N, KineticSum, PotentialSum);
        const StepTaken step{
            k, n, KineticSum - kinetic, PotentialSum - potential, KineticSum, PotentialSum};
        for (StepObserver* observer : observers) {
            observer->AfterStep(s, step);
        }
    }
}

namespace {
void BeginAll(SimulationState& s, const StepObservers& observers) {
    for (StepObserver* observer : observers) {
        observer->Begin(s);
    }
}
} // namespace

void BeginMeasuredRun(SimulationState& s, const StepObservers& observers) {
    BeginRun(s);
    BeginAll(s, observers);
}

RunOutcome EndMeasuredRun(SimulationState& s, int n) {
    EndRunCorrelations(s);
    // StateResults has to come before the lines below, which read the sums as means.
    RunOutcome outcome{StateResults(s, n), 0, false, 0};
    // The sums are the run's means now.
    outcome.meanEnergy = s.KineticSum + s.PotentialSum;
    outcome.inEquilibrium =
        !OutOfEquilibrium(s.KineticSum, s.PotentialSum, s.InitialEnergy, s.InitialKinetic);
    outcome.chartPressure = 0.5 * (s.PressureVirial + s.PressureFlux);
    return outcome;
}

RunOutcome MeasureRun(SimulationState& s, int n, const StepObservers& observers) {
    BeginMeasuredRun(s, observers);
    RunSteps(s, s.ParticleCount, n, s.KineticSum, s.PotentialSum, observers);
    return EndMeasuredRun(s, n);
}

void SettleSteps(SimulationState& s, int n, const StepObservers& observers) {
    // Without BeginRun the sums continue from what they held, which does no harm as long as a
    // measured run follows.
    BeginAll(s, observers);
    RunSteps(s, s.ParticleCount, n, s.KineticSum, s.PotentialSum, observers);
}

Real SweepVelocityBound(SimulationState& s) {
    // Each call advances the generator, so an extra or a moved call changes the random numbers
    // drawn afterwards.
    return s.MaxVelocity * s.Random.Uniform();
}

RunOutcome SweepPoint(SimulationState& s, Real V, int settle, const StepObservers& settling, int n,
                      const StepObservers& measuring) {
    ReconfigureSystem(s, V);
    SettleSteps(s, settle, settling);
    return MeasureRun(s, n, measuring);
}
