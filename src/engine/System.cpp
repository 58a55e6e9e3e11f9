#include "engine/System.h"

#include "engine/BoxGeometry.h"
#include "engine/InitialConfiguration.h"
#include "engine/SimulationState.h"
#include "engine/VerletStep.h"

void SetUpSystem(SimulationState& s, const SystemInputs& inputs, int ViewWidth, int ViewHeight) {
    // Grown before the count is stored, so the old count stands if growing throws.
    GrowParticleArrays(s, inputs.ParticleCount);
    s.ParticleCount = inputs.ParticleCount;
    s.Density = inputs.Density;
    s.ParticleRadius = inputs.ParticleRadius;
    s.MaxVelocity = inputs.MaxVelocity;
    s.TimeStep = inputs.TimeStep;
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    s.ViewWidth = ViewWidth;
    s.ViewHeight = ViewHeight;
    ComputeBoxGeometry(s.ParticleCount, s.Density, s.ViewWidth, s.ViewHeight, s.RowCount,
                       s.BoxWidth, s.BoxHeight);
    ReconfigureSystem(s, s.MaxVelocity);
}

void ReconfigureSystem(SimulationState& s, Real vmax) {
    InitialConfiguration(s, vmax);
}

void StepSystem(SimulationState& s, int N, Real& KineticSum, Real& PotentialSum) {
    const Real kineticBefore = KineticSum;
    const Real potentialBefore = PotentialSum;
    VerletStep(s, N, PotentialSum, KineticSum);
    // This step's mechanical pressure K/A + (W + C/dt)/(2A), for the run's standard error
    // (one division).
    const Real dt = s.TimeStep;
    const Real twiceArea = 2.0 * s.BoxWidth * s.BoxHeight;
    s.StepPressure =
        (2 * (KineticSum - kineticBefore) * dt + s.StepPairVirial * dt + s.StepCollision) /
        (twiceArea * dt);
    s.StepEnergy = (KineticSum - kineticBefore) + (PotentialSum - potentialBefore);
    // The run's energy from its first step to its last (the energy watch), the exchanged
    // pairs' potential counted: an exchange changes no energy, only the step's sum omits it.
    s.WatchEnergy = s.StepEnergy + s.StepExchangedPotential;
    if (s.PressureSteps.Count() == 0) {
        s.RunFirstEnergy = s.WatchEnergy;
    }
    s.PressureSteps.Add(s.StepPressure);
    s.PressureTrajectory.Add(s.StepPressure);
    s.EnergySteps.Add(s.WatchEnergy);
}
