#pragma once

// What help() shows for the module and each of its names.

inline constexpr const char* ModuleDoc = R"(Two-dimensional Lennard-Jones fluids in a periodic box.

Each System is one fluid: particles advanced by velocity-Verlet, with the hard-core rule
(approaching particles closer than the radius swap velocities). It is the engine of the
window and of ljlab-run: the same inputs and seed give the same numbers, bit for bit.

    import ljlab, pandas
    gas = ljlab.System(particles=100, density=0.05, seed=1)
    liquid = ljlab.System(particles=100, density=0.8, seed=1)
    table = pandas.DataFrame(gas.run(1000, runs=5) + liquid.run(1000, runs=5))

Units are those of the Lennard-Jones potential (sigma = epsilon = mass = k_B = 1).
)";

inline constexpr const char* SystemDoc = R"(One simulated fluid.

System(particles=50, density=0.05, radius=0.9, time_step=0.002, max_velocity=5, seed=None,
       threads=1)

Builds the lattice as the window's Initial Configuration does: `particles` on square rows
in a box of the window's view proportions at `density` (particles per unit area), velocities
drawn uniformly within +-max_velocity from `seed` (from the clock when None; see `seed`).
`radius` is the hard core, `time_step` the integrator's step. `threads` may speed up a large
system; the numbers never depend on it.

Inputs the window refuses raise ValueError naming the argument, in the window's words; up to
1 000 000 particles are taken, as ljlab-run takes them.

Several systems live side by side; each runs on a thread of its own without holding
Python's lock (work of more than a millisecond or two), so two systems on two threads run at
once. One system does one piece of work at a time.
)";

inline constexpr const char* LoadStateDoc =
    R"(A system from a state file written by ljlab-run, the window or save_state, with the inputs
it was made with (the window's defaults for any it does not name). Its velocities are the
file's: no seed acts, and `seed` is None. A file that is no state file raises ValueError
naming the file and the line.
)";

inline constexpr const char* RunDoc =
    R"(`runs` measured runs of `steps` time steps each, as the window's Run button makes one. Each
run gives a record, a dict with ljlab-run's column names: run, total_time, temperature,
energy, pflux, pvirial, r2, z, p_nt_minus_1, virial_2t, pressure, pressure_se (None when
there is no error), pressure_se_status (reliable, provisional, too short, settling: not yet
stationary, as the first run after the configuration; energy drifts: the energy's steady
drift moves the pressure), pressure_correlation_steps, pressure_se_from (run or trajectory:
whose correlations the error used; None without an error), compressibility_factor,
energy_change, energy_change_relative, energy_drift_rate, energy_warning, msd_unwrapped,
equilibrium. pandas.DataFrame(records) makes the table.

A run out of equilibrium ends the runs (its record says equilibrium=False) with a
NotInEquilibriumWarning carrying the window's message and the numbers behind it; a run whose
energy moved by more than 5 % of the kinetic energy gives an EnergyWarning.

callback(system, info) is called after every `every` steps, info a dict of that step: step
(the system's), done and total (of this call's steps), time, kinetic, potential and energy
(per particle, as the records' temperature and energy) and pressure (the step's mechanical
pressure). progress: a tqdm bar
(True, False, or None for one in a notebook when the work is long and tqdm is there).
samples: keep the speeds and pair distances of each run for speeds() and
pair_distribution().

The notebook's interrupt (KeyboardInterrupt) stops the work at the end of the step under way
and raises ljlab.Interrupted; the state reached is kept. An exception from the callback stops
it the same way and passes on. Either carries the records finished before it as `records`.
)";

inline constexpr const char* SweepDoc =
    R"(The window's P-T sweep: for each of `points` velocity bounds (drawn as the window draws them,
or the given `velocity_bounds`, one point each) a fresh lattice, `equilibrate` steps to settle
and `equilibrate` measured steps; `repeat` systems per bound. Each point gives a record with
ljlab-run's sweep columns: point, velocity_bound, chart_temperature, chart_pressure (what the
window's P-T chart plots), the run's results as run() names them, msd_unwrapped,
initial_energy, equilibrium. A point out of equilibrium ends the sweep unless keep_going.
The other arguments are run()'s.
)";

inline constexpr const char* PositionsDoc =
    R"(The particles' positions, an (N, 2) array of x and y inside the box.

A read-only view of the engine's own memory, not a copy: it follows the system as it runs
(np.shares_memory holds between two reads). Copy it (positions.copy()) to keep a snapshot.)";
inline constexpr const char* VelocitiesDoc =
    "The particles' velocities, an (N, 2) read-only view of the engine's memory (as positions).";
inline constexpr const char* AccelerationsDoc =
    "The accelerations of the present positions (the forces, mass 1), an (N, 2) read-only view.";

inline constexpr const char* SpeedsDoc =
    R"(The speed distribution as the Measurements window computes it: 40 bins (speed_low,
speed_high), the probability density of each, and the two-dimensional Maxwell-Boltzmann
density at the bin's centre at the run's temperature (maxwell_boltzmann_at_centre). Of the
last run or sweep point made with samples=True, every step of it; otherwise of the particles
now, at their kinetic energy per particle. pandas.DataFrame(system.speeds()) makes the table
ljlab-run --speeds writes.)";

inline constexpr const char* PairsDoc =
    R"(g(r) as the Measurements window computes it: minimum-image pair distances in bins of 0.05
(r_low, r_high) up to half the shorter box side or 5, whichever is less, over the ideal gas's
count (g). Of the last run or point made with samples=True (its first step and every 10th),
otherwise of the particles now.)";

inline constexpr const char* SaveStateDoc =
    R"(Writes the state file ljlab-run --save-state writes, byte for byte: the inputs, the box and
each particle's position, velocity and acceleration, every number exact. The file is written
whole or not at all (OSError naming the path).)";

inline constexpr const char* WriteLammpsDoc =
    R"(The hand-off to LAMMPS: the particles as a LAMMPS data file (atom_style atomic, 2d box, z
from -0.5 to 0.5), and, with `script`, an input that continues them with the same potential,
time step and NVE integration for `steps` steps (as ljlab-run's --save-lammps-data and
--save-lammps-input).)";
