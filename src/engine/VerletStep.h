#pragma once

#include "engine/ForcePass.h"
#include "engine/ParticleArray.h"

// One velocity-Verlet time step of all particles: drift and first half-kick with the
// accelerations held on entry, wrap into the box, force pass, second half-kick, and the
// step's kinetic energy, potential energy, virial and wall flux added to the accumulators.
// The hard-core distance is read from the simulation state's ParticleRadius.
// Motion that stops being finite is reported as an overflow after the step.
void VerletStep(ParticleArray& X, ParticleArray& Y, ParticleArray& VX, ParticleArray& VY,
                ParticleArray& AX, ParticleArray& AY, int ParticleCount, int BoxWidth,
                int BoxHeight, Real TimeStep, Real TimeStepSquared, Real& VirialSum, Real& FluxX,
                Real& FluxY, Real& PotentialSum, Real& KineticSum, Real& Time);

// The same step with a given force pass (tests compare the passes through it).
void VerletStepWith(ForcePassFunction forcePass, ParticleArray& X, ParticleArray& Y,
                    ParticleArray& VX, ParticleArray& VY, ParticleArray& AX, ParticleArray& AY,
                    int ParticleCount, int BoxWidth, int BoxHeight, Real TimeStep,
                    Real TimeStepSquared, Real& VirialSum, Real& FluxX, Real& FluxY,
                    Real& PotentialSum, Real& KineticSum, Real& Time);
