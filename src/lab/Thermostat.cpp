/*
 * Brings a system to a target temperature by rescaling velocities after each step, then fixes the
 * energies later runs are measured against. EquilibrateAt drives it: it puts a WeakCoupling among
 * the caller's observers, and that object turns each step's kinetic energy into a scale and keeps
 * the step's potential energy. Once the steps are done, that potential and the rescaled velocities
 * give the reference energies.
 */
#include "lab/Thermostat.h"

#include "engine/SimulationState.h"
#include "measure/NumberFormat.h"

#include <algorithm>
#include <cmath>

Real CouplingScale(Real T, Real target, Real dt) {
    if (!(T > 0)) {
        return 1;
    }
    const Real coupling = std::min<Real>(dt / Thermostat::Tau, 1);
    // With T = 2, target 1 and dt = 0.002, coupling is 0.02 and squared 0.99, a scale of about
    // 0.995. As coupling is at most 1, squared cannot go negative for a target of 0 or more.
    const Real squared = 1 + coupling * (target / T - 1);
    return std::clamp<Real>(std::sqrt(squared), Thermostat::SmallestScale,
                            Thermostat::LargestScale);
}

void ScaleVelocities(SimulationState& s, Real scale) {
    const int N = s.ParticleCount;
    Real svx = 0, svy = 0;
    for (int m = 1; m <= N; ++m) {
        svx += s.VX[m];
        svy += s.VY[m];
    }
    const Real mvx = svx / N, mvy = svy / N;
    for (int m = 1; m <= N; ++m) {
        // Only the deviation from the mean is scaled, which leaves the sum of the velocities as it
        // was, up to rounding.
        s.VX[m] = mvx + scale * (s.VX[m] - mvx);
        s.VY[m] = mvy + scale * (s.VY[m] - mvy);
    }
}

Real KineticEnergy(const SimulationState& s) {
    Real K = 0;
    for (int m = 1; m <= s.ParticleCount; ++m) {
        K += 0.5 * (s.VX[m] * s.VX[m] + s.VY[m] * s.VY[m]);
    }
    return K;
}

void WeakCoupling::AfterStep(SimulationState& s, const StepTaken& step) {
    // Scaling velocities moves no particle, so the step's potential energy still holds afterwards.
    potential_ = step.potential;
    ScaleVelocities(s, CouplingScale(step.kinetic / s.ParticleCount, target_, s.TimeStep));
}

std::string TargetMissedWarning(const std::string& what, Real reached, Real target,
                                const std::string& timeStep) {
    if (std::fabs(reached / target - 1) <= TargetTolerance) {
        return {};
    }
    return what + ": the temperature is " + FormatGeneral4(reached, '.') + " at its end, not " +
           FormatGeneral4(target, '.') +
           " (more than 10 % away): give it more steps, or a smaller " + timeStep +
           " where the fluid heats faster than the coupling cools it";
}

void TakeReferenceEnergies(SimulationState& s, Real potential) {
    s.InitialKinetic = KineticEnergy(s);
    s.InitialPotential = potential;
    s.InitialEnergy = s.InitialKinetic + s.InitialPotential;
}

Real EquilibrateAt(SimulationState& s, int n, Real target, const StepObservers& before,
                   const StepObservers& after) {
    // The observer list holds a pointer to this local, so it must outlive SettleSteps.
    WeakCoupling coupling(target);
    StepObservers observers = before;
    observers.push_back(&coupling);
    observers.insert(observers.end(), after.begin(), after.end());
    SettleSteps(s, n, observers);
    // Has to follow the steps: the kinetic energy is summed anew from the velocities as the last
    // scaling left them.
    TakeReferenceEnergies(s, coupling.LastPotential());
    s.PressureTrajectory.Clear();
    s.TrajectoryFromLattice = false;
    return s.InitialKinetic / s.ParticleCount;
}
