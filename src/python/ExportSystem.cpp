/*
 * Binds NotebookSystem to Python as the class System, turning Python arguments into checked C++
 * values before the work starts. ExportSystem declares the class with its two ways in, the
 * constructor and load_state, which both pass through WarnedOfCost, and the Add functions then
 * hang methods and properties on it. Run and Sweep check their arguments, count the steps ahead
 * and hand a closure to DoWork. The array properties give NumPy views of the engine's own memory,
 * and the methods that write files check their output paths first.
 */
#include "python/ExportSystem.h"

#include "python/Arguments.h"
#include "python/Docstrings.h"
#include "python/NotebookSystem.h"
#include "python/Records.h"
#include "python/Work.h"

#include "engine/ParticleArray.h"
#include "engine/SimulationState.h"
#include "formats/OutputFile.h"
#include "lab/PlanDefaults.h"
#include "lab/StepCost.h"
#include "lab/SystemSetUp.h"
#include "texts/RefusalTexts.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <initializer_list>

namespace py = pybind11;

namespace {

// A read-only (N, 2) view of a pair of the engine's arrays: column 0 is the first axis,
// column 1 the second, a stride further in the pair's one block; it keeps `owner` alive.
py::array PairView(const AxisPair& pair, int n, py::handle owner) {
    // Entry [i, j] lies i * sizeof(Real) + j * across bytes past the first axis's data: with a
    // Stride() of 1024, row 3 of column 1 is 1027 Reals in.
    const py::ssize_t across = pair.Stride() * py::ssize_t(sizeof(Real));
    // Because an owner is passed as the base, NumPy wraps the engine's memory; without a base this
    // constructor would copy it.
    py::array view(py::dtype::of<Real>(), {py::ssize_t(n), py::ssize_t(2)},
                   {py::ssize_t(sizeof(Real)), across}, pair.First().data(), owner);
    // Otherwise an assignment in a notebook would write straight into the engine's particles.
    view.attr("flags").attr("writeable") = false;
    return view;
}

// The files a save writes, checked before any of them is written (as ljlab-run checks them
// before its work); the FIFOs the check holds open are let go when the save is done.
class CheckedOutputs {
  public:
    // An empty path stands for a file that is not wanted and is skipped. Paths are checked in the
    // order given, and the first problem ends the check.
    explicit CheckedOutputs(std::initializer_list<std::string> paths) {
        for (const std::string& path : paths) {
            const std::string problem = path.empty() ? std::string() : OutputPathProblem(path);
            if (!problem.empty()) {
                // The destructor does not run for an object whose constructor throws, so what
                // earlier paths left open is let go here by hand.
                ReleaseCheckedOutputs();
                throw OutputFileError("cannot write '" + QuotedPath(path) + "': " + problem);
            }
        }
    }
    ~CheckedOutputs() { ReleaseCheckedOutputs(); }
    // A copy would let the outputs go at its own end, while the save may still need them.
    CheckedOutputs(const CheckedOutputs&) = delete;
    CheckedOutputs& operator=(const CheckedOutputs&) = delete;
};

// A new system, with a RuntimeWarning at the caller's line for inputs that make every step
// slow or meaningless.
std::unique_ptr<NotebookSystem> WarnedOfCost(std::unique_ptr<NotebookSystem> system) {
    std::vector<std::string> warnings = StepCostWarnings(system->State(), ArgumentNames());
    // A state file's radius beyond the cut-off (ljlab-run takes it) is loaded, with a word.
    const std::string beyond = BeyondCutOff("radius", system->State().ParticleRadius);
    if (!beyond.empty()) {
        warnings.push_back(beyond);
    }
    for (const std::string& w : warnings) {
        // A non-zero result means that the caller's warning filters made the warning an error; it
        // is then raised, and the new system is destroyed with its unique_ptr instead of being
        // returned.
        if (PyErr_WarnEx(PyExc_RuntimeWarning, w.c_str(), 1) != 0) {
            throw py::error_already_set();
        }
    }
    return system;
}

// How the window's design builds a system, refusing what the window refuses and a radius
// beyond the cut-off.
std::unique_ptr<NotebookSystem> MakeSystem(const GivenInt& particles, const GivenFloat& density,
                                           const GivenFloat& radius, const GivenFloat& timeStep,
                                           const GivenFloat& maxVelocity,
                                           const GivenIntOrNone& seed, const GivenInt& threads) {
    const auto arg = [](const char* name) { return Argument{"System", name}; };
    // Read ahead of the range check to choose its message: 0 particles gets AllInputsPositive,
    // MaxToolParticles + 1 gets TooManyParticles.
    const long long n = WholeNumber(arg("particles"), particles);
    // The braces fill SystemInputs by position and are evaluated left to right, so the first bad
    // value in this order is the one refused. max_velocity comes before time_step here, the
    // reverse of the parameter list; swapped, they would still compile.
    const SystemInputs inputs{
        Whole(arg("particles"), particles, 1, MaxToolParticles,
              n < 1 ? std::string(AllInputsPositive) : TooManyParticles(MaxToolParticles)),
        Positive(arg("density"), density), CoreRadius(arg("radius"), radius),
        Positive(arg("max_velocity"), maxVelocity), Positive(arg("time_step"), timeStep)};
    std::optional<std::int32_t> seed32;
    // None leaves seed32 empty, which tells NotebookSystem that no seed was given; 0 is a valid
    // seed and cannot serve for that.
    if (!seed.object.is_none()) {
        seed32 = Whole(arg("seed"), seed, 0, MaxWhole, "give a seed from 0 to 2147483647");
    }
    return WarnedOfCost(
        std::make_unique<NotebookSystem>(inputs, seed32, Threads(arg("threads"), threads)));
}

// The options every piece of work takes, checked.
WorkOptions Options(const char* function, const GivenInt& every, const GivenCallable& callback,
                    const GivenBoolOrNone& progress) {
    const int period =
        Whole({function, "every"}, every, 0, MaxWhole, "give 0 (never) or a number of steps");
    // Called for its check alone. The object itself is passed on, so that None stays distinct from
    // False.
    TruthOrNone({function, "progress"}, progress);
    return {period, CallableOrNone({function, "callback"}, callback), progress.object};
}

// The equilibration a run's `temperature` asks for (none without one); `equilibrate` only
// with a temperature.
std::optional<TemperatureTarget> Target(const GivenFloatOrNone& temperature,
                                        const GivenIntOrNone& equilibrate) {
    if (temperature.object.is_none()) {
        // Without a temperature there is no equilibration for the number to apply to, so it is
        // refused and not silently ignored.
        if (!equilibrate.object.is_none()) {
            Refuse("equilibrate", py::repr(equilibrate.object).cast<std::string>(),
                   "a run equilibrates only at a temperature; give temperature= as well");
        }
        return std::nullopt;
    }
    TemperatureTarget target;
    target.temperature = Positive({"run", "temperature"}, temperature);
    // Left out, equilibrate keeps the value TemperatureTarget starts with, and Run counts that
    // value in its total.
    if (!equilibrate.object.is_none()) {
        target.equilibrate =
            Whole({"run", "equilibrate"}, equilibrate, 1, MaxWhole, RunStepsPositive);
    }
    return target;
}

py::list Run(NotebookSystem& sys, const GivenInt& steps, const GivenInt& runs,
             const GivenFloatOrNone& temperature, const GivenIntOrNone& equilibrate,
             const GivenInt& every, const GivenCallable& callback, const GivenBoolOrNone& progress,
             const GivenBool& samples) {
    // pybind11 looks the address up among its live instances, so this finds the existing Python
    // object and makes no second wrapper.
    const py::object self = py::cast(&sys); // the caller's own object
    const int n = Whole({"run", "steps"}, steps, 1, MaxWhole, RunStepsPositive);
    const int count = Whole({"run", "runs"}, runs, 1, MaxWhole, RunStepsPositive);
    const std::optional<TemperatureTarget> target = Target(temperature, equilibrate);
    const WorkOptions options = Options("run", every, callback, progress);
    const bool sample = Truth({"run", "samples"}, samples);
    // The equilibration is added once, however many runs follow: equilibrate=500 adds 500 steps to
    // the total for one run or for ten.
    const long long total = TotalSteps(RunsPlan{n, count}) + (target ? target->equilibrate : 0);
    return DoWork(self, sys, options, total, "run",
                  [&](const WorkHooks& hooks, std::vector<ReportFields>& records) {
                      sys.Run(n, count, sample, hooks, records, target);
                  });
}

// A sweep's temperatures: one or more, each positive, at most MaxTemperatures, and not
// beside velocity_bounds.
void CheckTemperatures(const std::vector<double>& temperatures, bool bounds) {
    // Tested first, so that velocity_bounds beside an empty list is reported as the clash and not
    // as the empty list.
    if (bounds) {
        Refuse("temperatures", "[...]", "give either velocity_bounds or temperatures, not both");
    }
    if (temperatures.empty()) {
        Refuse("temperatures", "[]", "give one temperature or more, or None");
    }
    if (temperatures.size() > static_cast<std::size_t>(MaxTemperatures)) {
        Refuse("temperatures", "[...]",
               "give at most " + std::to_string(MaxTemperatures) + " temperatures");
    }
}

SweepPlan Plan(const GivenInt& points, const GivenInt& equilibrate, const GivenInt& repeat,
               const GivenFloats& bounds, const GivenBool& keepGoing) {
    SweepPlan plan;
    plan.equilibrate =
        Whole({"sweep", "equilibrate"}, equilibrate, 1, MaxWhole, SweepStepsPositive);
    plan.repeat = Whole({"sweep", "repeat"}, repeat, 1, MaxWhole, SweepStepsPositive);
    // Given bounds decide the number of points, and `points` is not looked at: three bounds make
    // plan.points 3, whatever `points` says. Without bounds, `points` is checked and used.
    if (const auto given = PositiveNumbers({"sweep", "velocity_bounds"}, bounds)) {
        if (given->empty()) {
            Refuse("velocity_bounds", "[]", "give one bound or more, or None");
        }
        plan.velocityBounds = *given;
        plan.points = static_cast<int>(given->size());
    } else {
        plan.points = Whole({"sweep", "points"}, points, 1, MaxWhole, SweepStepsPositive);
    }
    plan.keepGoing = Truth({"sweep", "keep_going"}, keepGoing);
    return plan;
}

py::list Sweep(NotebookSystem& sys, const GivenInt& points, const GivenInt& equilibrate,
               const GivenInt& repeat, const GivenFloats& bounds, const GivenFloats& temperatures,
               const GivenBool& keepGoing, const GivenInt& every, const GivenCallable& callback,
               const GivenBoolOrNone& progress, const GivenBool& samples) {
    const py::object self = py::cast(&sys); // the caller's own object
    // Plan is told nothing of the temperatures. With temperatures and no bounds it still checks
    // `points`, so a bad value is refused even though the number is replaced below.
    SweepPlan plan = Plan(points, equilibrate, repeat, bounds, keepGoing);
    const std::optional<std::vector<double>> given =
        PositiveNumbers({"sweep", "temperatures"}, temperatures);
    const std::vector<double> targets = given ? *given : std::vector<double>();
    if (given) {
        CheckTemperatures(targets, !bounds.object.is_none());
        // One point for each temperature, set before TotalSteps reads the plan: two temperatures
        // with points=20 make 2 points.
        plan.points = static_cast<int>(targets.size());
    }
    const WorkOptions options = Options("sweep", every, callback, progress);
    const bool sample = Truth({"sweep", "samples"}, samples);
    return DoWork(self, sys, options, TotalSteps(plan), "sweep",
                  [&](const WorkHooks& hooks, std::vector<ReportFields>& records) {
                      sys.Sweep(plan, sample, hooks, records, targets);
                  });
}

void WriteLammps(const NotebookSystem& n, const GivenPath& data, const GivenPathOrNone& script,
                 const GivenInt& steps) {
    const std::string dataFile = Path({"write_lammps", "data"}, data);
    // None becomes an empty path, which both the comparison below and CheckedOutputs skip.
    const std::string scriptFile =
        script.object.is_none() ? std::string() : Path({"write_lammps", "script"}, script);
    const int count = Whole({"write_lammps", "steps"}, steps, 1, MaxWhole, RunStepsPositive);
    // Resolved paths are compared, not spellings, so that two ways of writing one path are seen as
    // the same file.
    if (!scriptFile.empty() && ResolvedPath(scriptFile) == ResolvedPath(dataFile)) {
        Refuse("script", "'" + QuotedPath(scriptFile) + "'", "it is also the data file");
    }
    // This has to outlive the write. As a named object it is destroyed when the function ends,
    // also when WriteLammps throws.
    const CheckedOutputs checked{dataFile, scriptFile};
    n.WriteLammps(dataFile, scriptFile, count);
}

std::string Repr(const NotebookSystem& n) {
    const SimulationState& s = n.State();
    // Python's repr gives a density of 0.3 as 0.3, where std::to_string would give 0.300000.
    return "<ljlab.System of " + std::to_string(s.ParticleCount) + " particles, density " +
           py::repr(py::float_(s.Density)).cast<std::string>() + ", box " +
           std::to_string(s.BoxWidth) + " x " + std::to_string(s.BoxHeight) + ", step " +
           std::to_string(n.StepNumber()) + ">";
}

using PySystem = py::class_<NotebookSystem>;

void AddWork(PySystem& system) {
    // The py::arg names are matched to Run's parameters by position, so a parameter added to one
    // has to be added to the other at the same place. What follows kw_only must be named in
    // Python: run(1000, 3) gives steps and runs, and a third positional value is a TypeError.
    system.def("run", &Run, py::arg("steps"), py::arg("runs") = PlanDefaults::Runs, py::kw_only(),
               py::arg("temperature") = py::none(), py::arg("equilibrate") = py::none(),
               py::arg("every") = 0, py::arg("callback") = py::none(),
               py::arg("progress") = py::none(), py::arg("samples") = false, RunDoc);
    system.def("sweep", &Sweep, py::arg("points") = PlanDefaults::Points,
               py::arg("equilibrate") = PlanDefaults::Equilibrate, py::kw_only(),
               py::arg("repeat") = PlanDefaults::Repeat, py::arg("velocity_bounds") = py::none(),
               py::arg("temperatures") = py::none(), py::arg("keep_going") = false,
               py::arg("every") = 0, py::arg("callback") = py::none(),
               py::arg("progress") = py::none(), py::arg("samples") = false, SweepDoc);
}

// The (N, 2) views of the state's pairs of arrays.
void AddArrays(PySystem& system) {
    using PairOf = const AxisPair& (ParticleAxes::*)() const;
    // The getter outlives this function, so it copies the member pointer; `system` is captured by
    // reference for the three calls below alone.
    const auto pairView = [&system](const char* name, PairOf pair, const char* doc) {
        system.def_property_readonly(
            name,
            [pair](const py::object& self) {
                // self is taken as a Python object because the view needs it as its owner. Nothing
                // is copied, so an array kept from an earlier access shows what the engine has
                // since written there; a moment is kept with numpy.copy.
                const SimulationState& s = self.cast<NotebookSystem&>().State();
                return PairView((s.*pair)(), s.ParticleCount, self);
            },
            doc);
    };
    pairView("positions", &ParticleAxes::Positions, PositionsDoc);
    pairView("velocities", &ParticleAxes::Velocities, VelocitiesDoc);
    pairView("accelerations", &ParticleAxes::Accelerations, AccelerationsDoc);
}

using S = const NotebookSystem&;

void AddProperties(PySystem& system) {
    system.def_property_readonly(
        "box", [](S n) { return py::make_tuple(n.State().BoxWidth, n.State().BoxHeight); },
        "The periodic box's sides (Lx, Ly), whole numbers as the window derives them.");
    system.def_property_readonly(
        "time", [](S n) { return n.State().Time; }, "The simulated time reached.");
    system.def_property_readonly(
        "step", [](S n) { return n.StepNumber(); },
        "Time steps taken since the lattice (a loaded state continues its time over its step).");
    system.def_property_readonly(
        "particles", [](S n) { return n.State().ParticleCount; }, "The number of particles N.");
    system.def_property_readonly(
        "density", [](S n) { return n.State().Density; },
        "The density asked for, particles per unit area: the lattice's box is sized from it "
        "with whole sides, so the box holds actual_density.");
    system.def_property_readonly(
        "actual_density", [](S n) { return n.ActualDensity(); },
        "The density the box holds, N/(Lx*Ly) (Lx, Ly = box): what the pressure and "
        "compressibility_factor are measured at, and what to plot or divide by.");
    system.def_property_readonly(
        "radius", [](S n) { return n.State().ParticleRadius; }, "The hard-core radius.");
    system.def_property_readonly(
        "time_step", [](S n) { return n.State().TimeStep; }, "The time step.");
    system.def_property_readonly(
        "max_velocity", [](S n) { return n.State().MaxVelocity; },
        "The velocity bound of the lattice's velocities (and of the sweep's bounds).");
    // Both arms of the conditional need one type, so None is wrapped as py::object and the integer
    // converts to it.
    system.def_property_readonly(
        "seed", [](S n) { return n.FromStateFile() ? py::object(py::none()) : py::int_(n.Seed()); },
        "The seed the velocities were drawn from (the clock's when none was given): give it "
        "back, or to ljlab-run --seed, for the same numbers. None for a loaded state.");
    system.def_property_readonly(
        "initial_energy", [](S n) { return n.State().InitialEnergy; },
        "E0, the total energy K + U of all N particles (not per particle) of the configuration "
        "the runs are measured against; initial_energy / particles compares with the records' "
        "energy.");
    // The one property here that can be set: its setter takes the system non-const and passes the
    // number through the same Threads check as the constructor.
    system.def_property(
        "threads", [](S n) { return n.State().Threads; },
        [](NotebookSystem& n, const GivenInt& threads) {
            n.SetThreads(Threads({"System.threads"}, threads));
        },
        "Threads a large system may use; the numbers never depend on it.");
}

void AddFiles(PySystem& system) {
    system.def(
        "speeds", [](S n) { return ColumnsDict(n.Speeds()); }, SpeedsDoc);
    system.def(
        "pair_distribution", [](S n) { return ColumnsDict(n.PairDistribution()); }, PairsDoc);
    system.def(
        "save_state",
        [](S n, const GivenPath& path) {
            const std::string file = Path({"save_state", "path"}, path);
            // A temporary would be destroyed at the end of this line, before SaveState begins; the
            // named object holds on until the save is over.
            const CheckedOutputs checked{file};
            n.SaveState(file);
        },
        py::arg("path"), SaveStateDoc);
    system.def("write_lammps", &WriteLammps, py::arg("data"), py::arg("script") = py::none(),
               py::arg("steps") = 1000, WriteLammpsDoc);
}

} // namespace

void ExportSystem(py::module_& m) {
    const SystemInputs defaults = DesignInputs();
    PySystem system(m, "System", SystemDoc);
    // The factory's unique_ptr passes ownership to the Python object. The names follow
    // MakeSystem's parameters, and the defaults become Python values once, when the class is
    // defined.
    system.def(py::init(&MakeSystem), py::arg("particles") = defaults.ParticleCount,
               py::arg("density") = defaults.Density, py::arg("radius") = defaults.ParticleRadius,
               py::arg("time_step") = defaults.TimeStep,
               py::arg("max_velocity") = defaults.MaxVelocity, py::arg("seed") = py::none(),
               py::arg("threads") = 1);
    // Static, since it makes the system it returns. The file's contents take the place of the
    // constructor's inputs, so the thread count is the one setting left to give.
    system.def_static(
        "load_state",
        [](const GivenPath& path, const GivenInt& threads) {
            const std::string file = Path({"load_state", "path"}, path);
            return WarnedOfCost(std::make_unique<NotebookSystem>(
                file, Threads({"load_state", "threads"}, threads)));
        },
        py::arg("path"), py::arg("threads") = 1, LoadStateDoc);
    AddWork(system);
    AddArrays(system);
    AddProperties(system);
    AddFiles(system);
    system.def("__repr__", &Repr);
}
