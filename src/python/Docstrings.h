/*
 * Holds the Python module's help texts as constants; nothing here runs. The long ones are raw
 * strings: line breaks and indents appear in help() as typed, a backslash is no escape, and a
 * closing parenthesis directly followed by a double quote would end the text early. RunDoc defines
 * the record columns and the standings, and SweepDoc sends the reader there for them, so a
 * column's meaning is changed in one place. Limits and defaults are typed out as words and
 * numbers: none follows a constant in the code, so a change there needs the matching change here.
 */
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
help(ljlab.System.run) says what each column of a record means.
)";

// The 2 given for the cut-off is CutOffDistance, and CoreRadius refuses only what lies beyond it,
// so a radius of exactly 2 is taken. `threads` is held to 1 to 256 by Threads, and whole floats
// pass through WholeNumber. Whole sides are why the density shifts: 50 particles at 0.05 ask for
// an area of 1000, and a box of 32 by 31, for instance, has 992 and so holds 0.0504.
inline constexpr const char* SystemDoc = R"(One simulated fluid.

System(particles=50, density=0.05, radius=0.9, time_step=0.002, max_velocity=5, seed=None,
       threads=1)

Builds the lattice as the window's Initial Configuration does: `particles` on square rows
in a box of the window's view proportions at `density` (particles per unit area), velocities
drawn uniformly within +-max_velocity from `seed` (from the clock when None; see `seed`).
`radius` is the hard core, `time_step` the integrator's step. `threads` may speed up a large
system; the numbers never depend on it.

Inputs the window refuses raise ValueError naming the argument, in the window's words; up to
1 000 000 particles are taken, as ljlab-run takes them. A radius beyond the potential's cut-off
(2) is refused: the hard core would keep every pair out of the potential's reach. A wrong type
raises a one-line TypeError naming the argument; a whole float (1e5, 50.0) counts as that
whole number. The box's sides are whole numbers, so it holds actual_density, not quite the
density asked for.

Several systems live side by side; each runs on a thread of its own without holding
Python's lock (work of more than a millisecond or two), so two systems on two threads run at
once. One system does one piece of work at a time.
)";

// A radius beyond the cut-off is refused by the constructor but only warned about here, because
// ljlab-run accepts one and its files must still load. BeyondCutOff returns its sentence without
// throwing, which leaves that choice to the caller. The seed is None because the velocities come
// from the file, so no seed could reproduce them.
inline constexpr const char* LoadStateDoc =
    R"(A system from a state file written by ljlab-run, the window or save_state, with the inputs
it was made with (the window's defaults for any it does not name). Its velocities are the
file's: no seed acts, and `seed` is None. A file that is no state file raises ValueError
naming the file and the line; a radius beyond the cut-off (which ljlab-run takes) gives a
RuntimeWarning. The path is a str, bytes or os.PathLike.
)";

inline constexpr const char* RunDoc =
    R"(`runs` measured runs of `steps` time steps each, as the window's Run button makes one. Each
run gives a record, a dict with ljlab-run's column names (and the box's actual_density);
pandas.DataFrame(records) makes the table. Units are the potential's (sigma = epsilon = mass =
k_B = 1); "per particle" is over the N particles, A = Lx*Ly is the box's area, <x> the mean of
x over the run's steps, K and U the total kinetic and potential energies.

    run: the run's number in this call, from 1
    total_time: simulated time since the lattice or the loaded state, steps x time_step,
        over all runs so far
    temperature: T = <K>/N, the mean kinetic energy per particle
    temperature_target: with temperature=, the temperature asked for (temperature is the
        one reached)
    energy: (<K> + <U>)/N, the mean total energy per particle
    pflux: the window's flux pressure: momentum carried across the box edges by particles
        alone, per unit length and time (0 if none crossed); noisy
    pvirial: the window's virial pressure <K>/A + <sum(x ax + y ay)>/(2A) with the positions
        in the box: in a periodic box it stays near n T at any density
    r2: mean squared displacement per particle from the wrapped positions (as the window
        shows it)
    z: mean over the particles of v(end) . v(start), the velocity correlation over the run
    p_nt_minus_1: (pflux + pvirial)/(2 n T) - 1, n the density asked for (the window's)
    virial_2t: <x ax + y ay>/(2T), per particle
    pressure: the fluid's mechanical pressure (force per unit length), over the whole box and
        averaged over the run's steps: <K>/A + <W + C/dt>/(2A), W the pair virial sum(r . F),
        C the hard-core exchanges' impulse term; LAMMPS's press without exchanges
    pressure_se: the standard error of pressure (its units), from its per-step values and
        their correlation; None when the run is too short for one
    pressure_se_status: how far pressure_se can be trusted, one of the standings below
    pressure_correlation_steps: g = 1 + 2 sum rho(k), the steps per independent value of the
        pressure (a lower bound where the run is too short); None below 2 steps
    pressure_se_from: whose correlations the error used: run (this run's own) or trajectory
        (those of every step since the configuration or the loaded state, where they are the
        longer); None without an error
    compressibility_factor: pressure/(n T), n = actual_density: 1 for an ideal gas
    energy_change: the total energy per particle at the run's last step minus at its first:
        near 0 when the energy is conserved
    energy_change_relative: energy_change over the kinetic energy per particle, max(K0, <K>)/N
        (K0 the configuration's total kinetic energy)
    energy_drift_rate: the slope of the least-squares line through the per-step total energy
        per particle, per unit time
    energy_warning: True when |energy_change_relative| > 0.05 (with an EnergyWarning)
    msd_unwrapped: mean squared displacement per particle over the run, the positions
        followed across the box edges
    equilibrium: True when |E - E0| <= max(|E0|, K0), E = <K> + <U> the run's mean total
        energy and E0 = initial_energy, K0 the configuration's (totals, not per particle)
    actual_density: N/(Lx*Ly), the density the box holds (System.actual_density): the n of
        compressibility_factor, and the one to plot or divide by

The standings of pressure_se_status:

    reliable: an error whose block averages reach their plateau (a run of about 500
        correlation times of the pressure or more): it can be trusted
    provisional: an error, but neither the run's blocks nor the trajectory's reach their
        plateau yet: run longer, or repeat runs and compare their means
    too short: no error (pressure_se is None): the run is shorter than about 15 correlation
        times of the pressure (5 where the trajectory's correlation time is known)
    settling: no error: the fluid is not yet stationary (the first run after the
        configuration, or a run whose halves, or whose mean and the trajectory's, differ by
        many errors); run again
    energy drifts: no error: the energy's steady drift moves the pressure more than its noise
        (a time step too large, or a hard core that drains the energy); shorten the time step

A run out of equilibrium ends the runs (its record says equilibrium=False) with a
NotInEquilibriumWarning carrying the window's message and the numbers behind it; a run whose
energy moved by more than 5 % of the kinetic energy gives an EnergyWarning.

Counts (steps, runs, every) are whole numbers: 1e5 is taken as 100000 steps, 100.5 is
refused. callback(system, info) is called after every `every` steps, info a dict of that step:
step (the system's), done and total (of this call's steps), time, kinetic, potential and
energy (per particle, as the records' temperature and energy) and pressure (the step's
mechanical pressure). progress: a tqdm bar (True, False, or None for one in a notebook when
the work is long and tqdm is there). samples: keep the speeds and pair distances of each run
for speeds() and pair_distribution().

temperature: a fluid at this temperature. The runs are preceded by `equilibrate` steps
(50000 unless given) whose velocities are scaled towards it after each step by Berendsen's
weak coupling (tau = 0.1, about the centre of mass, the scale within [0.8, 1.25]); then the
runs are plain velocity-Verlet as without it, measured against the energy the equilibration
left, and each record has temperature_target, the temperature asked for, beside temperature,
the one reached (within a few per cent after the default equilibration; a cold or dense
system needs the long one; one that ends more than 10 % from it gives a RuntimeWarning).
equilibrate only goes with a temperature.

The notebook's interrupt (KeyboardInterrupt) stops the work at the end of the step under way
and raises ljlab.Interrupted; the state reached is kept. An exception from the callback stops
it the same way and passes on. Either carries the records finished before it as `records`.
)";

inline constexpr const char* SweepDoc =
    R"(The window's P-T sweep: for each of `points` velocity bounds (drawn as the window draws them,
or the given `velocity_bounds`, one point each) a fresh lattice, `equilibrate` steps to settle
and `equilibrate` measured steps; `repeat` systems per bound. Each point gives a record with
ljlab-run's sweep columns: the run's results as run() names them (help(ljlab.System.run) says
what each means, and what each standing of pressure_se_status means), and

    point: the point's number, from 1
    velocity_bound: the bound the point's lattice velocities were drawn within
    chart_temperature: the window's chart point's T, the point's temperature
    chart_pressure: the window's chart point's P, (pflux + pvirial)/2 (not the fluid's
        pressure: see pressure)
    initial_energy: E0, the total energy K + U of the point's configuration, all N particles
        (not per particle; at a temperature, the one the settling left)
    temperature_target: with temperatures, the temperature asked for

A point out of equilibrium ends the sweep unless keep_going. temperatures: instead of
velocity bounds, one point per temperature (at most 1000, e.g. numpy.arange(0.5, 2.01, 0.25)):
the lattice at max_velocity, its `equilibrate` settling steps coupled to the temperature as
run(temperature=) couples them, its measured steps not. The other arguments are run()'s.
)";

// Because it is a view, a script that keeps `before = s.positions`, runs, and subtracts gets
// zeros: both names look at the same memory. The positions are also wrapped into the box, so even
// with a copy a particle that crossed an edge seems to have jumped back; msd_unwrapped accounts
// for that.
inline constexpr const char* PositionsDoc =
    R"(The particles' positions, an (N, 2) array of x and y inside the box.

A read-only view of the engine's own memory, not a copy: it follows the system as it runs
(np.shares_memory holds between two reads). Copy it (positions.copy()) to keep a snapshot.)";
// Read-only means that numpy raises a ValueError on an assignment such as v[0] = 0, so a script
// cannot alter the running system this way.
inline constexpr const char* VelocitiesDoc =
    "The particles' velocities, an (N, 2) read-only view of the engine's memory (as positions).";
// With mass 1 the acceleration equals the force, so the sum of x ax + y ay that the virial columns
// use can be formed from this array and the positions.
inline constexpr const char* AccelerationsDoc =
    "The accelerations of the present positions (the forces, mass 1), an (N, 2) read-only view.";

// The 40 is SpeedBins in RunSamples.cpp. The bins' width is not fixed: SpeedRange takes the larger
// of 1.5 times the fastest speed and 6 sqrt(T), so T = 1 with a fastest speed of 3 gives a range
// of 6 and bins of 0.15. Tables from different runs may therefore have different bin edges.
inline constexpr const char* SpeedsDoc =
    R"(The speed distribution as the Measurements window computes it: 40 bins (speed_low,
speed_high), the probability density of each, and the two-dimensional Maxwell-Boltzmann
density at the bin's centre at the run's temperature (maxwell_boltzmann_at_centre). Of the
last run or sweep point made with samples=True, every step of it; otherwise of the particles
now, at their kinetic energy per particle. pandas.DataFrame(system.speeds()) makes the table
ljlab-run --speeds writes.)";

// The width of 0.05 and the limit of 5 belong together: 5 / 0.05 = 100 bins is just MostPairBins,
// so a longer range would make the bins wider. A shorter side of 8 gives a range of 4 and 80 bins.
// Distances are sampled less often than speeds, since all pairs cost N^2/2: a run of 1000 steps
// has 1000 snapshots of speeds and 100 of distances.
inline constexpr const char* PairsDoc =
    R"(g(r) as the Measurements window computes it: minimum-image pair distances in bins of 0.05
(r_low, r_high) up to half the shorter box side or 5, whichever is less, over the ideal gas's
count (g). Of the last run or point made with samples=True (its first step and every 10th),
otherwise of the particles now.)";

// Exact numbers matter because load_state continues from them: a rounded position or velocity
// would send the loaded system along another trajectory. Whole or not at all means that a failed
// write leaves no half-written file to load.
inline constexpr const char* SaveStateDoc =
    R"(Writes the state file ljlab-run --save-state writes, byte for byte: the inputs, the box and
each particle's position, velocity and acceleration, every number exact. The file is written
whole or not at all (OSError naming the path). The path is a str, bytes or os.PathLike.)";

// Both files or neither, because the script continues the particles of the data file and is of no
// use without it. The slab from -0.5 to 0.5 is 1 thick, so the box's volume and its area are the
// same number. As RunDoc says, `pressure` matches LAMMPS's press only without hard-core exchanges,
// so compare the two on a system that has none.
inline constexpr const char* WriteLammpsDoc =
    R"(The hand-off to LAMMPS: the particles as a LAMMPS data file (atom_style atomic, 2d box, z
from -0.5 to 0.5), and, with `script`, an input that continues them with the same potential,
time step and NVE integration for `steps` steps (as ljlab-run's --save-lammps-data and
--save-lammps-input). Both files are written, or, on any failure, neither (OSError naming
the path). Paths are str, bytes or os.PathLike.)";
