#include "measure/RunBracket.h"

#include "engine/SimulationState.h"
#include "measure/Correlations.h"

#include <algorithm>
#include <cmath>

namespace {

// An energy whose trend moves it by more than EnergyDriftShare of `scale` over the run: the
// state moves with it, and the pressure's mean is of no one state. A first run from the
// lattice loses about 1 % as it settles (a gas's first 1000 steps): there only what the
// energy watch warns of counts.
void NameDrift(MeanError& error, Real drift, Real scale, bool runAtLattice) {
    const Real share = runAtLattice ? RunResults::EnergyWatchLimit : EnergyDriftShare;
    if (scale > 0 && std::abs(drift) > share * scale) {
        error.Standing = ErrorStanding::Drifting;
        error.StandardError = MeanError::None;
        error.Source = ErrorSource::None;
        error.StepsNeeded = 0;
    }
}

} // namespace

void BeginRun(SimulationState& s) {
    SaveReference(s.X, s.Y, s.VX, s.VY, s.ParticleCount, s.PotentialSum, s.KineticSum, s.FluxX,
                  s.FluxY, s.VirialSum, s.SumDisplacementSq, s.SumVelocityCorrelation, s.X0, s.Y0,
                  s.VX0, s.VY0);
    ZeroPressureSums(s);
    s.RunStartTrajectoryStep = s.PressureTrajectory.Count();
}

void EndRunCorrelations(SimulationState& s) {
    AccumulateCorrelations(s.ParticleCount, s.SumDisplacementSq, s.SumVelocityCorrelation, s.X, s.Y,
                           s.VX, s.VY, s.X0, s.Y0, s.VX0, s.VY0);
}

RunResults StateResults(SimulationState& s, int steps) {
    RunResults r =
        ComputeResults(s.ParticleCount, steps, s.VirialSum, s.BoxWidth, s.BoxHeight, s.Time,
                       s.KineticSum, s.PotentialSum, s.FluxX, s.FluxY, s.SumDisplacementSq,
                       s.SumVelocityCorrelation, s.PressureFlux, s.PressureVirial,
                       s.EnergyPerParticle, s.Temperature, s.TimeStep, s.Density);
    // KineticSum now holds the mean per step.
    TrajectoryContext trajectory = TrajectoryCorrelation(s.PressureTrajectory);
    trajectory.RunAtLattice = s.TrajectoryFromLattice && s.RunStartTrajectoryStep == 0;
    MeanError error = EstimateRunError(s.PressureSteps, trajectory);
    const Real change = s.WatchEnergy - s.RunFirstEnergy;
    r.EnergyChange = change / s.ParticleCount;
    // Against the kinetic energy the system has: the configuration's K0, or the run's mean
    // where a cold start has since warmed up (a lattice at rest has K0 = 0).
    const Real scale = std::max(s.InitialKinetic, s.KineticSum);
    r.EnergyChangeRelative = scale > 0 ? change / scale : Real(NAN);
    r.EnergyDriftRate = s.EnergySteps.SlopePerStep() / (s.TimeStep * s.ParticleCount);
    NameDrift(error, s.EnergySteps.SlopePerStep() * (steps - 1), scale, trajectory.RunAtLattice);
    r.Mechanical = ComputeMechanicalPressure(s.ParticleCount, steps, s.KineticSum, s.PairVirialSum,
                                             s.CollisionSum, s.BoxWidth, s.BoxHeight, s.TimeStep,
                                             s.Temperature, error);
    r.ExchangeRate = static_cast<Real>(s.ExchangeCount) / (s.ParticleCount * (steps * s.TimeStep));
    return r;
}
