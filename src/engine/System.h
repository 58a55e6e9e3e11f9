#pragma once

#include "engine/Real.h"

// The five physical inputs of a system, as typed into the window.
struct SystemInputs {
    int ParticleCount;
    Real Density;
    Real ParticleRadius;
    Real MaxVelocity;
    Real TimeStep;
};

struct SimulationState;

// Stores the inputs, dt^2 and the view size in the state, derives the box geometry (each
// result stored as it is computed) and builds the initial configuration with MaxVelocity as
// the velocity bound. Arithmetic faults end it where they arise.
void SetUpSystem(SimulationState& s, const SystemInputs& inputs, int ViewWidth, int ViewHeight);

// A new initial configuration of the state's particles, in its stored box, with vmax as
// the velocity bound (time and run sums zeroed, initial energies set).
void ReconfigureSystem(SimulationState& s, Real vmax);

// One time step of the state's first N particles, adding into the given accumulators; the
// step's mechanical pressure goes to the state's PressureSteps and PressureTrajectory, its
// total energy to StepEnergy, and with the exchanged pairs' potential to WatchEnergy and
// EnergySteps (and to RunFirstEnergy on a run's first step).
void StepSystem(SimulationState& s, int N, Real& KineticSum, Real& PotentialSum);
