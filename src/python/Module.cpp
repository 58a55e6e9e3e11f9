// The Python face: the module ljlab._ljlab, a thin layer of arguments, arrays, exceptions and
// the interpreter's lock over NotebookSystem.
#include "python/Docstrings.h"
#include "python/NotebookSystem.h"

#include "engine/ArithmeticFault.h"
#include "engine/ParticleArray.h"
#include "engine/SimulationState.h"
#include "formats/FileWait.h"
#include "formats/OutputFile.h"
#include "formats/UsageError.h"
#include "lab/StepCost.h"
#include "lab/SystemSetUp.h"
#include "measure/Equilibrium.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <exception>
#include <initializer_list>
#include <limits>

namespace py = pybind11;

namespace {

// The largest value a 32-bit int holds, so a number that Whole has passed against this limit fits
// its int result.
constexpr long long MaxWhole = 2147483647;
constexpr long long MaxThreads = 256;
// The window's words for what it refuses.
constexpr const char* PositiveInputs = "All the inputs must be positive!";
// This message and the next differ in the capital of Integer alone: run and write_lammps use this
// one, sweep the other, so merging them would change a text.
constexpr const char* PositiveRunSteps = "The input must be a positive Integer!";
constexpr const char* PositiveSweepSteps = "The input must be a positive integer!";

[[noreturn]] void Refuse(const std::string& name, const std::string& value,
                         const std::string& why) {
    throw py::value_error(name + "=" + value + ": " + why);
}

// Both ends of the range are allowed. The test is made on the long long, before the cast:
// 4294967297 cast first would become 1 and pass.
int Whole(const char* name, long long value, long long low, long long high, const char* why) {
    if (value < low || value > high) {
        Refuse(name, std::to_string(value), why);
    }
    return static_cast<int>(value);
}

double Positive(const char* name, double value) {
    const std::string text = py::repr(py::float_(value));
    // NaN compares false with everything, so value <= 0 alone would let it by. Minus infinity is
    // caught here as not positive, and plus infinity has its own message below.
    if (std::isnan(value) || value <= 0) {
        Refuse(name, text, PositiveInputs);
    }
    if (std::isinf(value)) {
        Refuse(name, text, "too large or too small for a number");
    }
    return value;
}

int Threads(long long threads) {
    return Whole("threads", threads, 1, MaxThreads, "give a number of threads from 1 to 256");
}

// The interpreter's main thread (where signals are handled), noted at import.
unsigned long& MainThread() {
    // Zero until the module is imported, which stores the identity of Python's main thread here;
    // DoWork compares its own thread with it.
    static unsigned long ident = 0;
    return ident;
}

// The Python exceptions and warnings of the module, made once at import.
struct ModuleErrors {
    py::object arithmeticFault, interrupted, notInEquilibrium, energyMoved;
};
// Never destroyed: the interpreter may be gone by the time a static would be.
ModuleErrors& Errors() {
    static ModuleErrors* errors = new ModuleErrors;
    return *errors;
}

py::object Value(const std::string& key, const ReportValue& v) {
    if (std::holds_alternative<std::monostate>(v)) {
        return py::none();
    }
    if (const long long* whole = std::get_if<long long>(&v)) {
        // The verdicts are truths in Python; ljlab-run's columns print them as 0 and 1.
        if (key == "equilibrium" || key == "energy_warning") {
            return py::bool_(*whole != 0);
        }
        return py::int_(*whole);
    }
    if (const double* real = std::get_if<double>(&v)) {
        return py::float_(*real);
    }
    return py::str(std::get<std::string>(v));
}

// Builds Python objects, so the interpreter's lock must be held; DoWork calls it after taking the
// lock back. A key that came twice in one record would keep its last value.
py::list Records(const std::vector<ReportFields>& records) {
    py::list list;
    for (const ReportFields& record : records) {
        py::dict d;
        for (const auto& [key, value] : record) {
            d[py::str(key)] = Value(key, value);
        }
        list.append(d);
    }
    return list;
}

// A read-only (N, 2) view of two of the engine's arrays: column 0 is `x`, column 1 is `y`
// (the second axis's stride reaches from the one array to the other); it keeps `owner`
// alive.
py::array PairView(const ParticleArray& x, const ParticleArray& y, int n, py::handle owner) {
    const auto* first = reinterpret_cast<const char*>(x.data());
    const auto* second = reinterpret_cast<const char*>(y.data());
    // In bytes, as NumPy strides are. If y began 8192 bytes after x, entry [2, 1] would lie 2 * 8
    // + 8192 bytes past x, which is y's third value.
    const py::ssize_t across = second - first;
    // The owner passed as the base makes this a view of the engine's memory and not a copy, and it
    // holds the system for as long as the array lives.
    py::array view(py::dtype::of<double>(), {py::ssize_t(n), py::ssize_t(2)},
                   {py::ssize_t(sizeof(double)), across}, x.data(), owner);
    // With the write flag cleared, an assignment from Python fails instead of moving the engine's
    // particles.
    py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return view;
}

py::dict ColumnsDict(const Columns& c) {
    py::dict d;
    for (std::size_t k = 0; k < c.names.size(); ++k) {
        // No base is given here, so NumPy copies the numbers; the callers pass a temporary Columns
        // that is gone once the dict is returned.
        d[py::str(c.names[k])] =
            py::array_t<double>(py::ssize_t(c.values[k].size()), c.values[k].data());
    }
    return d;
}

std::string Path(const py::object& path) {
    return py::str(py::module_::import("os").attr("fspath")(path));
}

// The files a save writes, checked before any of them is written (as ljlab-run checks them
// before its work); the FIFOs the check holds open are let go when the save is done.
class CheckedOutputs {
  public:
    explicit CheckedOutputs(std::initializer_list<std::string> paths) {
        for (const std::string& path : paths) {
            // An empty path means that no such file was asked for, as when write_lammps gets no
            // script, and counts as no problem.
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

// A save left waiting for a FIFO's reader ends on the notebook's interrupt (Python's
// handler cuts the wait short; its exception is raised).
bool SaveInterrupted() {
    // Runs Python's pending signal handlers, which needs the interpreter's lock; the saving
    // methods do not release it. An interrupt ends the wait through the exception, not through a
    // returned true.
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
    return false;
}

// The progress bar of a long piece of work in a notebook: tqdm's, when tqdm is there.
class ProgressBar {
  public:
    ProgressBar(const py::object& wanted, long long total, long long particleSteps,
                const char* what) {
        bool show = false;
        if (wanted.is_none()) {
            // Left to choose, the bar appears from 10000000 particle-steps on (1000 particles for
            // 10000 steps), and then only when ipykernel is loaded. Looking in sys.modules tells
            // this without importing it.
            show = particleSteps >= 10000000 &&
                   py::dict(py::module_::import("sys").attr("modules")).contains("ipykernel");
        } else {
            show = py::bool_(wanted);
        }
        if (!show || total <= 0) {
            return;
        }
        try {
            // If the import or the call fails, bar_ stays empty, and Shown() then keeps DoWork
            // from setting a progress hook.
            bar_ = py::module_::import("tqdm.auto")
                       .attr("tqdm")(py::arg("total") = total, py::arg("unit") = "step",
                                     py::arg("desc") = what);
        } catch (const py::error_already_set&) {
            PyErr_Clear(); // no tqdm: no bar
        }
    }
    bool Shown() const { return bool(bar_); }
    void Update(long long done) {
        // tqdm's update takes an increment while the hook reports a running count: after 200, a
        // count of 450 adds 250. There must be a bar, which DoWork makes sure of through Shown().
        bar_.attr("update")(done - shown_);
        shown_ = done;
    }
    void Close() {
        if (bar_) {
            bar_.attr("close")();
        }
    }

  private:
    py::object bar_;
    long long shown_ = 0;
};

// The options every long piece of work takes from Python.
struct WorkOptions {
    long long every;
    py::object callback;
    py::object progress;
};

using WorkBody = std::function<void(const WorkHooks&, std::vector<ReportFields>&)>;

// Raises `type` with `message`, the records finished before it and the step reached.
[[noreturn]] void RaiseWith(const py::object& type, const std::string& message,
                            const py::list& records, long long step) {
    // The exception is made as an object first, so that records and step are on it before it is
    // raised. error_already_set then picks up the error set by PyErr_SetObject and carries it
    // through C++ to pybind11.
    py::object error = type(message);
    error.attr("records") = records;
    error.attr("step") = step;
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

// Runs `body` without the interpreter's lock (all but a short piece of work), so that other
// Python threads (and other systems) go on meanwhile; the callback, the progress bar and the
// interrupt check take the lock between steps. Returns the records; on an interrupt, an error in
// the callback or an arithmetic fault, the records finished so far go with the exception as
// `records`.
py::list DoWork(py::object self, NotebookSystem& system, const WorkOptions& options,
                long long total, const char* what, const WorkBody& body) {
    // A reference to the system's live state, so the observer below reads its time, energy and
    // pressure as they stand when it is called.
    const SimulationState& s = system.State();
    ProgressBar bar(options.progress, total, total * s.ParticleCount, what);
    const bool mainThread = PyThread_get_thread_ident() == MainThread();
    // Work of a millisecond or two keeps the interpreter's lock: taking it back between steps
    // would cost more than other threads gain.
    const long long particleSteps = total * s.ParticleCount;
    // 100 particles for 1000 steps are exactly 100000 and let other threads run; one step fewer
    // keeps the lock.
    const bool unlock = particleSteps >= 100000;
    std::vector<std::string> warnings;
    // The hooks capture locals of this function by reference, which holds because body runs and
    // ends inside this call.
    WorkHooks hooks;
    if (!options.callback.is_none()) {
        hooks.every = options.every;
        hooks.observe = [&](long long done, long long all, const StepTaken& taken) {
            // body may be running without the lock, and Python objects may be touched only with
            // it. When this thread already holds the lock, taking it again is harmless.
            py::gil_scoped_acquire lock;
            py::dict info;
            info["step"] = system.StepNumber();
            info["done"] = done;
            info["total"] = all;
            info["time"] = s.Time;
            // Per particle, as the records' temperature and energy are.
            const double n = s.ParticleCount;
            // With 500 particles, a total kinetic energy of 250 is reported as 0.5. The pressure
            // below is passed on undivided.
            info["kinetic"] = taken.kinetic / n;
            info["potential"] = taken.potential / n;
            info["energy"] = s.StepEnergy / n;
            info["pressure"] = s.StepPressure;
            options.callback(self, info);
        };
    }
    if (bar.Shown()) {
        // About 200 updates for the whole work: 10000 steps give one in 50. Below 200 steps the
        // division gives 0, which max raises to 1.
        hooks.progressEvery = std::max(1LL, total / 200);
        hooks.progress = [&](long long done, long long) {
            py::gil_scoped_acquire lock;
            bar.Update(done);
        };
    }
    // A system of 100 particles is looked at once in 20 steps (2000 / 100); above 2000 particles
    // the division gives 0, which the outer max makes 1. The inner max keeps a count of 0 from
    // being divided by.
    if (mainThread) {
        // Signals reach the main thread only: there the notebook's stop button is looked at.
        // About every 2000 particle-steps (every step of a large system): a look costs the lock.
        hooks.stopEvery = std::max(1, 2000 / std::max(1, s.ParticleCount));
        // The interrupt travels as the exception that Python's handler raised, not as a returned
        // true; the KeyboardInterrupt case at the end of DoWork turns it into Interrupted.
        hooks.stopRequested = [] {
            py::gil_scoped_acquire lock;
            if (PyErr_CheckSignals() != 0) {
                throw py::error_already_set();
            }
            return false;
        };
    }
    // A warning may arise while the lock is released, so it is put by as a plain string and issued
    // once the lock is back.
    hooks.warn = [&](const std::string& w) { warnings.push_back(w); };
    std::vector<ReportFields> records;
    // What ends body early is kept here, so that the bar is closed, the warnings are issued and
    // the records are converted before it is raised.
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            body(hooks, records);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (unlock) {
        // The lock comes back at the end of this block, before bar.Close() and the rest touch
        // Python again.
        py::gil_scoped_release unlocked;
        work();
    } else {
        work();
    }
    bar.Close();
    for (const std::string& w : warnings) {
        // rfind with position 0 asks whether the text begins with NotInEquilibriumMessage. A text
        // that does not goes out as EnergyWarning, so a new kind of warning would need its own
        // test here.
        const bool equilibrium = w.rfind(NotInEquilibriumMessage, 0) == 0;
        const py::object& category = equilibrium ? Errors().notInEquilibrium : Errors().energyMoved;
        if (PyErr_WarnEx(category.ptr(), w.c_str(), 1) != 0) { // at the caller's line
            throw py::error_already_set();
        }
    }
    py::list done = Records(records);
    if (!failure) {
        return done;
    }
    const std::string where = system.StoppedAt();
    const std::string kept = ": the state reached is kept (" + std::to_string(records.size()) +
                             " finished before it, in the exception's records)";
    try {
        // Raised again to be sorted by type. C++ exceptions other than the two kinds caught below
        // go on to the module's translator, without records.
        std::rethrow_exception(failure);
    } catch (py::error_already_set& e) {
        if (e.matches(PyExc_KeyboardInterrupt)) {
            RaiseWith(Errors().interrupted, "interrupted at the end of " + where + kept, done,
                      system.StepNumber());
        }
        // An exception whose object takes no attribute passes on without the records.
        if (PyObject_SetAttrString(e.value().ptr(), "records", done.ptr()) != 0) {
            // The failed call leaves a second Python error pending, which has to be cleared so
            // that it does not mix with the one being passed on.
            PyErr_Clear();
        }
        throw;
    } catch (const ArithmeticFault& fault) {
        RaiseWith(Errors().arithmeticFault,
                  std::string(fault.what()) + " at " + where +
                      ": the particles are as the fault left them; make a new System",
                  done, system.StepNumber());
    }
}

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
              particles < 1 ? PositiveInputs : "The number of particles must not exceed 1000000!"),
        Positive("density", density), Positive("radius", radius),
        Positive("max_velocity", maxVelocity), Positive("time_step", timeStep)};
    std::optional<std::int32_t> seed32;
    if (seed) {
        seed32 = Whole("seed", *seed, 0, MaxWhole, "give a seed from 0 to 2147483647");
    }
    return WarnedOfCost(std::make_unique<NotebookSystem>(inputs, seed32, Threads(threads)));
}

} // namespace

// Runs when Python imports the module. The main thread and the error types are stored before the
// class is bound, since its methods reach them through MainThread() and Errors().
PYBIND11_MODULE(_ljlab, m) {
    m.doc() = ModuleDoc;
    m.attr("__version__") = LJLAB_VERSION;
    // Asked of threading and not of the current thread, so that it is right also when another
    // thread does the import.
    MainThread() =
        py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    ModuleErrors& errors = Errors();
    // py::exception creates the class and adds it to the module; the handle is kept for DoWork,
    // which raises it with attributes. As a subclass of ArithmeticError it is also caught by code
    // that expects that.
    errors.arithmeticFault =
        py::exception<ArithmeticFault>(m, "ArithmeticFault", PyExc_ArithmeticError);
    errors.arithmeticFault.attr("__doc__") =
        "A floating point fault in the engine, with the window's message (\"Floating point "
        "overflow\" ...); records and step say what was finished and reached.";
    // KeyboardInterrupt is no subclass of Python's Exception, so a cell's `except Exception` lets
    // the stop through.
    errors.interrupted = py::exception<WorkStopped>(m, "Interrupted", PyExc_KeyboardInterrupt);
    errors.interrupted.attr("__doc__") =
        "The work was stopped at the end of a step (the notebook's interrupt); the state reached "
        "is kept. records: the records finished before it; step: the system's step reached.";
    // std::exception merely fills the template's argument: this type is a warning category for
    // PyErr_WarnEx, and no C++ exception is turned into it.
    errors.notInEquilibrium =
        py::exception<std::exception>(m, "NotInEquilibriumWarning", PyExc_UserWarning);
    errors.notInEquilibrium.attr("__doc__") =
        "A run or point ended out of equilibrium: the window's message and the numbers behind it.";
    errors.energyMoved = py::exception<std::exception>(m, "EnergyWarning", PyExc_UserWarning);
    errors.energyMoved.attr("__doc__") =
        "A run's total energy moved by more than 5 % of its kinetic energy: it is not conserved.";
    // An exception that matches none of the handlers leaves the lambda, and pybind11 then tries
    // its next translator. The lambda captures nothing, so it looks the types up through Errors()
    // when it is called.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) {
                std::rethrow_exception(p);
            }
        } catch (const UsageError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const ArithmeticFault& e) {
            PyErr_SetString(Errors().arithmeticFault.ptr(), e.what());
        } catch (const WorkStopped& e) {
            PyErr_SetString(Errors().interrupted.ptr(), e.what());
        } catch (const OutputFileError& e) {
            PyErr_SetString(PyExc_OSError, e.what());
        }
    });

    // Hands the file code a way to look at Python's signals while it waits, so that a save held up
    // by a FIFO can be interrupted.
    SetFileWaitStopCheck(&SaveInterrupted);

    const SystemInputs defaults = DesignInputs();
    py::class_<NotebookSystem> system(m, "System", SystemDoc);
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
    system.def(
        "run",
        [](NotebookSystem& sys, long long steps, long long runs, long long every,
           py::object callback, py::object progress, bool samples) {
            const py::object self = py::cast(&sys); // the caller's own object
            const int n = Whole("steps", steps, 1, MaxWhole, PositiveRunSteps);
            const int count = Whole("runs", runs, 1, MaxWhole, PositiveRunSteps);
            Whole("every", every, 0, MaxWhole, "give 0 (never) or a number of steps");
            // 1LL makes the product a long long: 100000 steps in 100000 runs are 10000000000,
            // beyond an int.
            return DoWork(self, sys, {every, std::move(callback), std::move(progress)},
                          1LL * n * count, "run",
                          [&](const WorkHooks& hooks, std::vector<ReportFields>& records) {
                              sys.Run(n, count, samples, hooks, records);
                          });
        },
        py::arg("steps"), py::arg("runs") = 1, py::kw_only(), py::arg("every") = 0,
        py::arg("callback") = py::none(), py::arg("progress") = py::none(),
        py::arg("samples") = false, RunDoc);
    system.def(
        "sweep",
        [](NotebookSystem& sys, long long points, long long equilibrate, long long repeat,
           std::optional<std::vector<double>> bounds, bool keepGoing, long long every,
           py::object callback, py::object progress, bool samples) {
            const py::object self = py::cast(&sys); // the caller's own object
            SweepPlan plan;
            plan.equilibrate = Whole("equilibrate", equilibrate, 1, MaxWhole, PositiveSweepSteps);
            plan.repeat = Whole("repeat", repeat, 1, MaxWhole, PositiveSweepSteps);
            // Bounds, when given, set the number of points and leave `points` unread: four bounds
            // make four points.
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
                plan.points = Whole("points", points, 1, MaxWhole, PositiveSweepSteps);
            }
            plan.keepGoing = keepGoing;
            Whole("every", every, 0, MaxWhole, "give 0 (never) or a number of steps");
            // The defaults give 2 * 20 * 1 * 500 = 20000 steps. The leading 2LL keeps the whole
            // product in long long.
            const long long total = 2LL * plan.points * plan.repeat * plan.equilibrate;
            return DoWork(self, sys, {every, std::move(callback), std::move(progress)}, total,
                          "sweep", [&](const WorkHooks& hooks, std::vector<ReportFields>& records) {
                              sys.Sweep(plan, samples, hooks, records);
                          });
        },
        py::arg("points") = 20, py::arg("equilibrate") = 500, py::kw_only(), py::arg("repeat") = 1,
        py::arg("velocity_bounds") = py::none(), py::arg("keep_going") = false,
        py::arg("every") = 0, py::arg("callback") = py::none(), py::arg("progress") = py::none(),
        py::arg("samples") = false, SweepDoc);

    // The (N, 2) views of two of the state's arrays.
    const auto pairView = [&system](const char* name, ParticleArray SimulationState::*x,
                                    ParticleArray SimulationState::*y, const char* doc) {
        // The getter stays with the class after this function ends, so it holds its own copies of
        // the two member pointers.
        system.def_property_readonly(
            name,
            [x, y](const py::object& self) {
                const SimulationState& s = self.cast<NotebookSystem&>().State();
                return PairView(s.*x, s.*y, s.ParticleCount, self);
            },
            doc);
    };
    pairView("positions", &SimulationState::X, &SimulationState::Y, PositionsDoc);
    pairView("velocities", &SimulationState::VX, &SimulationState::VY, VelocitiesDoc);
    pairView("accelerations", &SimulationState::AX, &SimulationState::AY, AccelerationsDoc);
    using S = const NotebookSystem&;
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
    // Setting goes through the same check as the constructor, so 0 or 257 raises ValueError and
    // leaves the old number.
    system.def_property(
        "threads", [](S n) { return n.State().Threads; },
        [](NotebookSystem& n, long long threads) { n.SetThreads(Threads(threads)); },
        "Threads a large system may use; the numbers never depend on it.");
    system.def(
        "speeds", [](S n) { return ColumnsDict(n.Speeds()); }, SpeedsDoc);
    system.def(
        "pair_distribution", [](S n) { return ColumnsDict(n.PairDistribution()); }, PairsDoc);
    system.def(
        "save_state",
        [](S n, const py::object& path) {
            const std::string file = Path(path);
            // A named local, so that the outputs stay held until SaveState has returned or thrown;
            // a temporary would let them go before it began.
            const CheckedOutputs checked{file};
            n.SaveState(file);
        },
        py::arg("path"), SaveStateDoc);
    system.def(
        "write_lammps",
        [](S n, const py::object& data, const py::object& script, long long steps) {
            Whole("steps", steps, 1, MaxWhole, PositiveRunSteps);
            const std::string dataFile = Path(data);
            const std::string scriptFile = script.is_none() ? std::string() : Path(script);
            if (!scriptFile.empty() && ResolvedPath(scriptFile) == ResolvedPath(dataFile)) {
                Refuse("script", "'" + QuotedPath(scriptFile) + "'", "it is also the data file");
            }
            // Both paths are checked before either file is begun, so a script path found bad here
            // does not leave a data file behind on its own.
            const CheckedOutputs checked{dataFile, scriptFile};
            n.WriteLammps(dataFile, scriptFile, steps);
        },
        py::arg("data"), py::arg("script") = py::none(), py::arg("steps") = 1000, WriteLammpsDoc);
    system.def("__repr__", [](S n) {
        const SimulationState& s = n.State();
        return "<ljlab.System of " + std::to_string(s.ParticleCount) + " particles, density " +
               py::repr(py::float_(s.Density)).cast<std::string>() + ", box " +
               std::to_string(s.BoxWidth) + " x " + std::to_string(s.BoxHeight) + ", step " +
               std::to_string(n.StepNumber()) + ">";
    });
}
