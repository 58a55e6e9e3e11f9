#pragma once

#include "engine/ForcePass.h"
#include "engine/ParticleArray.h"

struct SimulationState;

// One velocity-Verlet time step of the state's first N particles: drift and first
// half-kick with the accelerations held on entry, wrap into the box, force pass with the
// state's ParticleRadius, second half-kick. The step's virial, wall flux and dt go to the
// state's VirialSum, FluxX, FluxY and Time, its potential and kinetic energy to the given
// sums; the particles its wrap moved to the state's Leaving.
// Motion that stops being finite is reported as an overflow after the step.
void VerletStep(SimulationState& s, int N, Real& PotentialSum, Real& KineticSum);

// The same step with a given force pass (tests compare the passes through it).
void VerletStepWith(ForcePassFunction forcePass, SimulationState& s, int N, Real& PotentialSum,
                    Real& KineticSum);
