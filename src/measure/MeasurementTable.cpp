/*
 * Turns one measured run into labelled rows of finished text, each with a name, a value and an
 * explanation. MeasurementRows pairs the run with the decimal separator in a TableInputs and hands
 * it, with one shared vector, to five group functions; each appends its rows, so the order of the
 * calls is the order of the table. Numbers go through TableInputs, which formats them and puts a
 * dash where the run has nothing to give. EnergyChangeText and EnergyDriftRate sit outside the
 * unnamed namespaces so that other code can use the same wording and the same rate.
 */
#include "measure/MeasurementTable.h"

#include "measure/NumberFormat.h"

#include <cmath>
#include <limits>

namespace {

// Returned where a rate has no meaning, so that it can't be mistaken for a true drift of 0.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// source. None leaves through its break and shares the closing return with values outside the
// enum.
const char* SourceName(MeasuredRun::Source source) {
    switch (source) {
    case MeasuredRun::Source::Configuration:
        return "the initial configuration";
    case MeasuredRun::Source::Run:
        return "the last run";
    case MeasuredRun::Source::MovieFrame:
        return "the last movie frame";
    case MeasuredRun::Source::SweepPoint:
        return "the last sweep point";
    case MeasuredRun::Source::Equilibration:
        return "the last equilibration";
    case MeasuredRun::Source::None:
        break;
    }
    return "nothing yet";
}

} // namespace

// EnergyChangeRelative is a fraction and is shown as a percentage: a change of 0.03 with a
// relative change of 0.06 reads "0.03 (6 % of K)". EnergyMoved alone decides on the warning; the
// figures stay the same with or without it.
std::string EnergyChangeText(const RunResults& r, char separator) {
    const auto f = [separator](double v) { return FormatGeneral4(v, separator); };
    const std::string text =
        f(r.EnergyChange) + " (" + f(100 * r.EnergyChangeRelative) + " % of K)";
    return r.EnergyMoved() ? "⚠ not conserved: " + text : text;
}

double EnergyDriftRate(const MeasuredRun& run) {
    // The run's mean energy stands for the middle of the run, so half the run's length comes off
    // the time at its end. With time 30 and runTime 10, the energy has had 30 - 5 = 25 time units
    // to drift.
    const double elapsed = run.time - 0.5 * run.runTime;
    // Written as !(elapsed > 0) rather than elapsed <= 0 so that a not-a-number time is turned
    // away too. Together the tests keep both divisors below positive.
    if (!run.hasResults || !(elapsed > 0) || run.particles <= 0) {
        return NaN;
    }
    // Mean energy -50 against -40 at the start, for 100 particles over 25 time units: -10 / 100 /
    // 25 = -0.004. A negative rate means that energy was lost.
    return (run.meanEnergy - run.initialEnergy) / run.particles / elapsed;
}

namespace {

// What every group of rows reads: the run, its numbers formatted, and "—" for what it lacks.
struct TableInputs {
    // Held by reference, so the run must outlive this struct. MeasurementRows keeps to that by
    // using it only within its own call. The struct is filled by position, so the run and the
    // separator must stay the first two members, in this order.
    const MeasuredRun& run;
    char separator;
    std::string none = "—";

    bool Ran() const { return run.hasResults; }
    std::string F(double v) const { return FormatGeneral4(v, separator); }
    // The argument is evaluated before Ran() is asked, so this suits plain reads of a result
    // field. Rows that compute or combine values test Ran() themselves and work them out only
    // after a run.
    std::string Result(double v) const { return Ran() ? F(v) : none; }
};

// What is shown and the system it is shown for.
void AddSystemRows(const TableInputs& t, std::vector<MeasurementRow>& rows) {
    const MeasuredRun& run = t.run;
    // The cast comes before the product, so the multiplication is done in floating point and large
    // sides can't overflow an integer.
    const double area = static_cast<double>(run.boxWidth) * run.boxHeight;
    // Kept as a double so that the quotients below are not cut to whole numbers: 50 particles in a
    // 17 x 9 box give 50 / 153 = 0.3268.
    const double N = run.particles;
    rows.push_back({"Shown", SourceName(run.source),
                    "What the numbers below come from; they follow every Run, movie frame and "
                    "sweep point while this window is open."});
    rows.push_back({"Actual density n = N/(Lx·Ly)", area > 0 ? t.F(N / area) : t.none,
                    "The particles over the box's area. The box sides are whole numbers, so "
                    "this differs from the Density typed (50 particles at 0.3 typed get a 17 "
                    "x 9 box: n = 0.3268)."});
    rows.push_back({"Box Lx × Ly",
                    area > 0 ? t.F(run.boxWidth) + " × " + t.F(run.boxHeight) : t.none,
                    "The periodic box, in units of the particle diameter sigma."});
    rows.push_back({"Particles N", N > 0 ? t.F(N) : t.none, "The number of particles."});
    // In two dimensions with k_B = m = 1 the kinetic energy is N T, so K/N is the temperature: 60
    // for 50 particles gives 1.2. The N > 0 test keeps an empty system from dividing by zero.
    rows.push_back({"Temperature T",
                    t.Ran() ? t.F(run.results.Temperature)
                    : N > 0 ? t.F(run.initialKinetic / N)
                            : t.none,
                    "The mean kinetic energy per particle over the run (k_B = m = 1, two "
                    "degrees of freedom); before a run, the configuration's."});
}

// The fluid's pressure with its error, and the main window's two measures.
void AddPressureRows(const TableInputs& t, std::vector<MeasurementRow>& rows) {
    const RunResults& res = t.run.results;
    const MechanicalPressure& m = res.Mechanical;
    // Short enough for one line of the table; why there is no error goes into the tip.
    const bool noError = t.Ran() && std::isnan(m.StandardError);
    // Three cases: no run gives the dash, a run without an error gives the bare pressure with a
    // short label in brackets, and otherwise PressureWithError writes both. A not-a-number
    // StandardError is what marks the second case.
    const std::string pressure = !t.Ran()  ? t.none
                                 : noError ? t.F(m.Pressure) + " (" + NoErrorLabel(m) + ")"
                                           : PressureWithError(m, t.separator);
    const std::string source = t.Ran() ? SourceNote(m) : std::string();
    const std::string note = t.Ran() ? StandingNote(m) : std::string();
    // A space is needed only between two texts. Where either is empty, source + note is simply the
    // other one, or empty when both are, and then nothing is added to the tip below.
    const std::string standing =
        source.empty() || note.empty() ? source + note : source + " " + note;
    rows.push_back({"Pressure P ± standard error", pressure,
                    "The fluid's mechanical pressure: the kinetic term N T / A plus the pair "
                    "virial and the hard-core exchanges' impulses over 2A, averaged over the "
                    "run. Its standard error comes from how long each step's value stays "
                    "correlated (or from block averages of the steps, where they say more): in "
                    "this run, or in the whole trajectory since Initial Configuration where "
                    "that shows longer correlations. It is given from about 15 correlation "
                    "times of the pressure (5 where the trajectory's are known) and called "
                    "provisional until the run or the trajectory is about 500 correlation "
                    "times long; the first run after Initial Configuration, which measures a "
                    "lattice melting, gets none. The error "
                    "holds at this run's energy: in a dense liquid the pressure moves by about "
                    "3.5 per unit of energy per particle. This is the number LAMMPS's press "
                    "reports for the same system." +
                        (standing.empty() ? std::string() : " " + standing)});
    rows.push_back({"P/(nT)", t.Result(m.CompressibilityFactor),
                    "The compressibility factor with the actual density: 1 for an ideal gas, "
                    "below 1 where attraction wins, above where the repulsion does."});
    rows.push_back({"Pflux, Pvirial (main window)",
                    t.Ran() ? t.F(res.PressureFlux) + ", " + t.F(res.PressureVirial) : t.none,
                    "The two measures the main window shows, for comparison: momentum carried "
                    "across the box edges and a virial of the positions in the box. Neither "
                    "is the fluid's pressure."});
}

// The run's energy against the configuration's, and how it moved during the run.
void AddEnergyRows(const TableInputs& t, std::vector<MeasurementRow>& rows) {
    const MeasuredRun& run = t.run;
    const double N = run.particles;
    // The run's mean is divided by the same N as E0 in the next row, so the two can be compared
    // directly.
    rows.push_back({"Energy per particle E/N", t.Ran() ? t.F(run.meanEnergy / N) : t.none,
                    "The run's mean total energy per particle, as the Energy field shows it."});
    rows.push_back({"At the configuration E0/N", N > 0 ? t.F(run.initialEnergy / N) : t.none,
                    "The total energy per particle of the configuration the run started "
                    "from."});
    rows.push_back({"Energy drift per unit time", t.Ran() ? t.F(EnergyDriftRate(run)) : t.none,
                    "(E - E0)/N over the time from the configuration to the middle of the "
                    "run. Velocity-Verlet alone keeps it near 0; the hard-core exchanges at "
                    "radius 0.9 drain energy, so it is negative there."});
    rows.push_back({"Energy change over the run",
                    t.Ran() ? EnergyChangeText(run.results, t.separator) : t.none,
                    "How much the total energy per particle changed from the run's first "
                    "step to its last, and that change as a share of the kinetic energy K (the "
                    "configuration's K0, or the run's mean if larger). More than 5 % means the "
                    "energy is not conserved: the hard core drains or feeds it, more at a "
                    "large Time Interval; try a smaller one."});
    rows.push_back({"Energy trend over the run, per unit time",
                    t.Result(run.results.EnergyDriftRate),
                    "The slope of the straight line through every step's total energy per "
                    "particle in the run: how fast the energy moves while the run lasts, where "
                    "the change above compares only its first and last step. A pressure and its "
                    "error hold at the run's energy; in a dense liquid the pressure moves by "
                    "about 3.5 per unit of energy per particle."});
}

// A value sampled only while the window was open during the run.
std::string Sampled(const TableInputs& t, const std::optional<double>& value) {
    // Keeps two kinds of absence apart: the dash means there was no run, "not sampled" that there
    // was one but this value was not counted. The run is tested first, so a value without a run is
    // not shown.
    return !t.Ran() ? t.none : value ? t.F(*value) : std::string("not sampled");
}

// How the particles moved: exchanges, edge crossings and displacements.
void AddMotionRows(const TableInputs& t, std::vector<MeasurementRow>& rows) {
    rows.push_back({"Hard-core exchanges per particle per unit time",
                    t.Result(t.run.results.ExchangeRate),
                    "How often an approaching pair closer than the radius swapped velocities, "
                    "per particle and unit of time."});
    rows.push_back({"Edge crossings per particle per unit time", Sampled(t, t.run.crossingRate),
                    "How often a particle left the box through an edge (and came in at the "
                    "opposite one), per particle and unit of time. Counted only while this "
                    "window is open during the run."});
    rows.push_back({"Unwrapped mean squared displacement", Sampled(t, t.run.unwrappedMsd),
                    "The mean squared distance the particles travelled during the run, "
                    "followed across the edges. Counted only while this window is open "
                    "during the run."});
    rows.push_back({"R2(t-tm) (main window)", t.Result(t.run.results.DisplacementSq),
                    "The main window's displacement: from the wrapped positions, so a "
                    "particle that crossed an edge counts as having jumped across the box."});
}

// How to get the numbers again, and a sweep point's own velocity bound.
void AddSeedRows(const TableInputs& t, std::vector<MeasurementRow>& rows) {
    // Written with to_string and not with F: four significant digits would round a seed such as
    // 1234567, and a rounded seed would not bring the numbers back.
    const std::string seed = std::to_string(t.run.seed);
    rows.push_back({"Random seed", seed,
                    "The number the random generator started from. Start the program with "
                    "ljlab --seed " +
                        seed +
                        ", type the same inputs and "
                        "click the same buttons to get these numbers again (ljlab-run --seed " +
                        seed + " gives them too)."});
    // This row exists only for a sweep point, so the table's length depends on the source, and
    // code reading the rows should not count on a fixed number of them.
    if (t.run.source == MeasuredRun::Source::SweepPoint) {
        rows.push_back({"Velocity bound V", t.F(t.run.velocityBound),
                        "The sweep point's own velocity bound, drawn below Max. Velocity."});
    }
}

} // namespace

std::vector<MeasurementRow> MeasurementRows(const MeasuredRun& run, char separator) {
    // Only the run and the separator are given here; the dash keeps its default.
    const TableInputs inputs{run, separator};
    std::vector<MeasurementRow> rows;
    AddSystemRows(inputs, rows);
    AddPressureRows(inputs, rows);
    AddEnergyRows(inputs, rows);
    AddMotionRows(inputs, rows);
    AddSeedRows(inputs, rows);
    return rows;
}
