#pragma once

#include "engine/ForcePassScratch.h"
#include "engine/LineFit.h"
#include "engine/NeighbourList.h"
#include "engine/ParticleArray.h"
#include "engine/PeriodicWrap.h"
#include "engine/Random.h"
#include "engine/StepSeries.h"
#include "engine/TrajectorySeries.h"
#include "engine/UninitVector.h"

#include <vector>

// A system's particle arrays, each pair of axes in one block (AxisPair). A copy's arrays
// are blocks of its own; a move hands the blocks over.
struct ParticleAxes {
    ParticleArray X, Y;   // positions, kept inside the box by the wrap
    ParticleArray VX, VY; // velocities
    ParticleArray AX, AY; // accelerations of the current positions
    ParticleArray X0, Y0; // positions at the start of the current run
    ParticleArray VX0, VY0;

    ParticleAxes() = default;
    ParticleAxes(const ParticleAxes& other);
    // A move may allocate (out of a pair, or a fresh block), so it may throw.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor)
    ParticleAxes(ParticleAxes&& other);
    ParticleAxes& operator=(const ParticleAxes& other);
    ParticleAxes& operator=(ParticleAxes&& other) noexcept;
    ~ParticleAxes() = default;

    const AxisPair& Positions() const { return positions_; }
    const AxisPair& Velocities() const { return velocities_; }
    const AxisPair& Accelerations() const { return accelerations_; }

  private:
    AxisPair positions_{X, Y};
    AxisPair velocities_{VX, VY};
    AxisPair accelerations_{AX, AY};
    AxisPair startPositions_{X0, Y0};
    AxisPair startVelocities_{VX0, VY0};
};

// One simulated system, zero when made: the window keeps one for the process and hands it
// to every procedure; a tool, a test or a notebook may keep several side by side.
struct SimulationState : ParticleAxes {
    int ParticleCount = 0;
    int BoxWidth = 0;
    int BoxHeight = 0;
    int RowCount = 0;
    int StepCount = 0;
    int MovieStepTotal = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;

    // Inputs
    Real Density = 0;
    Real ParticleRadius = 0;
    Real MaxVelocity = 0;
    Real TimeStep = 0;
    Real TimeStepSquared = 0;

    // Accumulators of a run
    Real Time = 0;
    Real KineticSum = 0;
    Real PotentialSum = 0;
    Real VirialSum = 0;
    // The fluid's mechanical pressure: over the run's steps, the pair virial (r . F over the
    // pairs given a force, minimum-image separations) and the hard-core exchanges' impulse
    // term (-s each); the last force pass's own two values; each step's pressure.
    Real PairVirialSum = 0;
    Real CollisionSum = 0;
    Real StepPairVirial = 0;
    Real StepCollision = 0;
    StepSeries PressureSteps;
    // Each step's pressure since the last configuration or loaded state (ZeroRunSums clears
    // it, a run does not), whether that began at a lattice, and its steps before this run.
    TrajectorySeries PressureTrajectory;
    bool TrajectoryFromLattice = false;
    long long RunStartTrajectoryStep = 0;
    LineFit EnergySteps;   // each step's total energy, for the run's trend
    Real StepPressure = 0; // the last step's mechanical pressure
    Real StepEnergy = 0;   // the last step's total energy K + U
    // The energy watch's view of the last step: K + U with the potential of the pairs that
    // exchanged velocities (which the step's own U leaves out), and that potential.
    Real WatchEnergy = 0;
    Real StepExchangedPotential = 0;
    Real RunFirstEnergy = 0;     // the total energy after the run's first step
    long long ExchangeCount = 0; // hard-core exchanges over the run
    Real FluxX = 0;
    Real FluxY = 0;
    Real SumDisplacementSq = 0;
    Real SumVelocityCorrelation = 0;

    // Results of the last run
    Real Temperature = 0;
    Real EnergyPerParticle = 0;
    Real PressureFlux = 0;
    Real PressureVirial = 0;

    // Energies of the last initial configuration
    Real InitialKinetic = 0;
    Real InitialPotential = 0;
    Real InitialEnergy = 0;

    // The generator of this system's initial velocities (and of a sweep's velocity bounds).
    RandomGenerator Random;

    // The pairs within reach, kept between force passes (a cache: results never depend
    // on it).
    NeighbourList Neighbours;
    // The force passes' buffers, made again as Neighbours is rebuilt.
    ForcePassScratch PassScratch;
    // Threads the engine may use for a large system (results never depend on it).
    int Threads = 1;
    // Scratch of a step: the particles of a large system that left the box, by part; each
    // sum group's kinetic and virial sums, side by side.
    std::vector<std::vector<Departure>> Leaving; // every wrap of the last step, by part
    std::vector<Real> GroupTermSums;
};

// Zeroes the pressure sums of a run (where VirialSum is zeroed).
void ZeroPressureSums(SimulationState& s);

// Zeroes every run sum of a new configuration or a loaded state (the time is left as it is):
// the energies, flux, virial, pressure sums, displacement and velocity correlation.
void ZeroRunSums(SimulationState& s);

// Makes every particle array of `s` hold at least n particles (the window's systems fit
// the arrays as they are).
void GrowParticleArrays(SimulationState& s, int n);
