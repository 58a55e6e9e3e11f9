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
    const py::ssize_t across = pair.Stride() * py::ssize_t(sizeof(Real));
    py::array view(py::dtype::of<Real>(), {py::ssize_t(n), py::ssize_t(2)},
                   {py::ssize_t(sizeof(Real)), across}, pair.First().data(), owner);
    view.attr("flags").attr("writeable") = false;
    return view;
}

// The files a save writes, checked before any of them is written (as ljlab-run checks them
// before its work); the FIFOs the check holds open are let go when the save is done.
class CheckedOutputs {
  public:
    explicit CheckedOutputs(std::initializer_list<std::string> paths) {
        for (const std::string& path : paths) {
            const std::string problem = path.empty() ? std::string() : OutputPathProblem(path);
            if (!problem.empty()) {
                ReleaseCheckedOutputs();
                throw OutputFileError("cannot write '" + QuotedPath(path) + "': " + problem);
            }
        }
    }
    ~CheckedOutputs() { ReleaseCheckedOutputs(); }
    CheckedOutputs(const CheckedOutputs&) = delete;
    CheckedOutputs& operator=(const CheckedOutputs&) = delete;
};

// A new system, with a RuntimeWarning at the caller's line for inputs that make every step
// slow or meaningless.
std::unique_ptr<NotebookSystem> WarnedOfCost(std::unique_ptr<NotebookSystem> system) {
    for (const std::string& w : StepCostWarnings(system->State(), ArgumentNames())) {
        if (PyErr_WarnEx(PyExc_RuntimeWarning, w.c_str(), 1) != 0) {
            throw py::error_already_set();
        }
    }
    return system;
}

// How the window's design builds a system, refusing what the window refuses.
std::unique_ptr<NotebookSystem> MakeSystem(long long particles, double density, double radius,
                                           double timeStep, double maxVelocity,
                                           const std::optional<long long>& seed,
                                           long long threads) {
    const SystemInputs inputs{
        Whole("particles", particles, 1, MaxToolParticles,
              particles < 1 ? std::string(AllInputsPositive) : TooManyParticles(MaxToolParticles)),
        Positive("density", density), Positive("radius", radius),
        Positive("max_velocity", maxVelocity), Positive("time_step", timeStep)};
    std::optional<std::int32_t> seed32;
    if (seed) {
        seed32 = Whole("seed", *seed, 0, MaxWhole, "give a seed from 0 to 2147483647");
    }
    return WarnedOfCost(std::make_unique<NotebookSystem>(inputs, seed32, Threads(threads)));
}

// The equilibration a run's `temperature` asks for (none without one); `equilibrate` only
// with a temperature.
std::optional<TemperatureTarget> Target(const std::optional<double>& temperature,
                                        const std::optional<long long>& equilibrate) {
    if (!temperature) {
        if (equilibrate) {
            Refuse("equilibrate", std::to_string(*equilibrate),
                   "a run equilibrates only at a temperature; give temperature= as well");
        }
        return std::nullopt;
    }
    TemperatureTarget target;
    target.temperature = Positive("temperature", *temperature);
    if (equilibrate) {
        target.equilibrate = Whole("equilibrate", *equilibrate, 1, MaxWhole, RunStepsPositive);
    }
    return target;
}

py::list Run(NotebookSystem& sys, long long steps, long long runs,
             const std::optional<double>& temperature, const std::optional<long long>& equilibrate,
             long long every, const py::object& callback, const py::object& progress,
             bool samples) {
    const py::object self = py::cast(&sys); // the caller's own object
    const int n = Whole("steps", steps, 1, MaxWhole, RunStepsPositive);
    const int count = Whole("runs", runs, 1, MaxWhole, RunStepsPositive);
    const std::optional<TemperatureTarget> target = Target(temperature, equilibrate);
    Whole("every", every, 0, MaxWhole, "give 0 (never) or a number of steps");
    const long long total = TotalSteps(RunsPlan{n, count}) + (target ? target->equilibrate : 0);
    return DoWork(self, sys, {every, callback, progress}, total, "run",
                  [&](const WorkHooks& hooks, std::vector<ReportFields>& records) {
                      sys.Run(n, count, samples, hooks, records, target);
                  });
}

// A sweep's temperatures: one or more, each positive, at most MaxTemperatures, and not
// beside velocity_bounds.
void CheckTemperatures(const std::vector<double>& temperatures, bool bounds) {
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
    for (const double T : temperatures) {
        Positive("temperatures", T);
    }
}

SweepPlan Plan(long long points, long long equilibrate, long long repeat,
               const std::optional<std::vector<double>>& bounds, bool keepGoing) {
    SweepPlan plan;
    plan.equilibrate = Whole("equilibrate", equilibrate, 1, MaxWhole, SweepStepsPositive);
    plan.repeat = Whole("repeat", repeat, 1, MaxWhole, SweepStepsPositive);
    if (bounds) {
        if (bounds->empty()) {
            Refuse("velocity_bounds", "[]", "give one bound or more, or None");
        }
        for (const double v : *bounds) {
            Positive("velocity_bounds", v);
        }
        plan.velocityBounds = *bounds;
        plan.points = static_cast<int>(bounds->size());
    } else {
        plan.points = Whole("points", points, 1, MaxWhole, SweepStepsPositive);
    }
    plan.keepGoing = keepGoing;
    return plan;
}

py::list Sweep(NotebookSystem& sys, long long points, long long equilibrate, long long repeat,
               const std::optional<std::vector<double>>& bounds,
               const std::optional<std::vector<double>>& temperatures, bool keepGoing,
               long long every, const py::object& callback, const py::object& progress,
               bool samples) {
    const py::object self = py::cast(&sys); // the caller's own object
    SweepPlan plan = Plan(points, equilibrate, repeat, bounds, keepGoing);
    const std::vector<double> targets = temperatures ? *temperatures : std::vector<double>();
    if (temperatures) {
        CheckTemperatures(targets, bounds.has_value());
        plan.points = static_cast<int>(targets.size());
    }
    Whole("every", every, 0, MaxWhole, "give 0 (never) or a number of steps");
    return DoWork(self, sys, {every, callback, progress}, TotalSteps(plan), "sweep",
                  [&](const WorkHooks& hooks, std::vector<ReportFields>& records) {
                      sys.Sweep(plan, samples, hooks, records, targets);
                  });
}

void WriteLammps(const NotebookSystem& n, const py::object& data, const py::object& script,
                 long long steps) {
    Whole("steps", steps, 1, MaxWhole, RunStepsPositive);
    const std::string dataFile = Path(data);
    const std::string scriptFile = script.is_none() ? std::string() : Path(script);
    if (!scriptFile.empty() && ResolvedPath(scriptFile) == ResolvedPath(dataFile)) {
        Refuse("script", "'" + QuotedPath(scriptFile) + "'", "it is also the data file");
    }
    const CheckedOutputs checked{dataFile, scriptFile};
    n.WriteLammps(dataFile, scriptFile, steps);
}

std::string Repr(const NotebookSystem& n) {
    const SimulationState& s = n.State();
    return "<ljlab.System of " + std::to_string(s.ParticleCount) + " particles, density " +
           py::repr(py::float_(s.Density)).cast<std::string>() + ", box " +
           std::to_string(s.BoxWidth) + " x " + std::to_string(s.BoxHeight) + ", step " +
           std::to_string(n.StepNumber()) + ">";
}

using PySystem = py::class_<NotebookSystem>;

void AddWork(PySystem& system) {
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
    const auto pairView = [&system](const char* name, PairOf pair, const char* doc) {
        system.def_property_readonly(
            name,
            [pair](const py::object& self) {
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
        "The density the lattice was built at, particles per unit area.");
    system.def_property_readonly(
        "radius", [](S n) { return n.State().ParticleRadius; }, "The hard-core radius.");
    system.def_property_readonly(
        "time_step", [](S n) { return n.State().TimeStep; }, "The time step.");
    system.def_property_readonly(
        "max_velocity", [](S n) { return n.State().MaxVelocity; },
        "The velocity bound of the lattice's velocities (and of the sweep's bounds).");
    system.def_property_readonly(
        "seed", [](S n) { return n.FromStateFile() ? py::object(py::none()) : py::int_(n.Seed()); },
        "The seed the velocities were drawn from (the clock's when none was given): give it "
        "back, or to ljlab-run --seed, for the same numbers. None for a loaded state.");
    system.def_property_readonly(
        "initial_energy", [](S n) { return n.State().InitialEnergy; },
        "The total energy per particle of the configuration the runs are measured against.");
    system.def_property(
        "threads", [](S n) { return n.State().Threads; },
        [](NotebookSystem& n, long long threads) { n.SetThreads(Threads(threads)); },
        "Threads a large system may use; the numbers never depend on it.");
}

void AddFiles(PySystem& system) {
    system.def(
        "speeds", [](S n) { return ColumnsDict(n.Speeds()); }, SpeedsDoc);
    system.def(
        "pair_distribution", [](S n) { return ColumnsDict(n.PairDistribution()); }, PairsDoc);
    system.def(
        "save_state",
        [](S n, const py::object& path) {
            const std::string file = Path(path);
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
    system.def(py::init(&MakeSystem), py::arg("particles") = defaults.ParticleCount,
               py::arg("density") = defaults.Density, py::arg("radius") = defaults.ParticleRadius,
               py::arg("time_step") = defaults.TimeStep,
               py::arg("max_velocity") = defaults.MaxVelocity, py::arg("seed") = py::none(),
               py::arg("threads") = 1);
    system.def_static(
        "load_state",
        [](const py::object& path, long long threads) {
            return WarnedOfCost(std::make_unique<NotebookSystem>(Path(path), Threads(threads)));
        },
        py::arg("path"), py::arg("threads") = 1, LoadStateDoc);
    AddWork(system);
    AddArrays(system);
    AddProperties(system);
    AddFiles(system);
    system.def("__repr__", &Repr);
}
