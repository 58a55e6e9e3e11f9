#pragma once

#include "engine/Real.h"
#include "lab/RunLoop.h"

#include <string>

struct SimulationState;

// Berendsen's weak coupling to a heat bath, for an equilibration only: after each step the
// velocities are scaled by lambda = sqrt(1 + (dt / tau) (T0 / T - 1)), T the step's kinetic
// energy over N, so that T relaxes towards T0 with the time constant tau. lambda is kept within
// [0.8, 1.25] so that a melting lattice's release of energy is taken off over a few steps.
namespace Thermostat {
inline constexpr double Tau = 0.1;           // coupling time, 50 steps of the default dt
inline constexpr double SmallestScale = 0.8; // lambda's bounds in one step
inline constexpr double LargestScale = 1.25;
inline constexpr double HighestTarget = 100; // the window's and a class activity's bound
} // namespace Thermostat

// The velocity scale of one step at temperature T towards `target` with time step dt (1 where
// T is 0: still particles cannot be heated by a scale). dt beyond tau couples as tau does:
// the kinetic energy is set to the target in one step (before the bounds).
Real CouplingScale(Real T, Real target, Real dt);

// The velocities of the state's particles scaled by `scale` about their mean, so that the
// centre of mass keeps the momentum the lattice gave it.
void ScaleVelocities(SimulationState& s, Real scale);

// The kinetic energy of the state's particles, (1/2) sum of v^2.
Real KineticEnergy(const SimulationState& s);

// Steps the weak coupling towards `target`: the velocities scaled after each step.
class WeakCoupling : public StepObserver {
  public:
    explicit WeakCoupling(Real target) : target_(target) {}
    void AfterStep(SimulationState& s, const StepTaken& step) override;
    // The potential energy after the last step coupled.
    Real LastPotential() const { return potential_; }

  private:
    Real target_;
    Real potential_ = 0;
};

// How far from its target an equilibration may end before it is warned of.
inline constexpr double TargetTolerance = 0.1;

// The warning for an equilibration `what` ("point 2 (equilibration)") that ended at the
// temperature `reached` (K/N), more than TargetTolerance from `target`; empty when it did not.
// `timeStep` names the input that helps where the fluid heats faster than it is cooled.
std::string TargetMissedWarning(const std::string& what, Real reached, Real target,
                                const std::string& timeStep);

// The energies the equilibrium verdict measures against (InitialKinetic, InitialPotential,
// InitialEnergy) made those of the state as the equilibration left it: the runs that follow
// conserve that energy, not the lattice's.
void TakeReferenceEnergies(SimulationState& s, Real potential);

// An equilibration at `target`: n steps of the state with WeakCoupling after each (between the
// `before` and the `after` observers), then the reference energies those reached and the
// pressure's trajectory begun afresh (the coupled steps are not the fluid's own dynamics).
// The temperature reached, K0/N.
Real EquilibrateAt(SimulationState& s, int n, Real target, const StepObservers& before,
                   const StepObservers& after);
