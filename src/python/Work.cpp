#include "python/Work.h"

#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "python/ModuleErrors.h"
#include "python/ProgressBar.h"
#include "python/Records.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace py = pybind11;

unsigned long& MainThread() {
    static unsigned long ident = 0;
    return ident;
}

namespace {

// The callback's hook: the step's values, per particle as the records' temperature and energy.
void Observe(WorkHooks& hooks, const py::object& self, const NotebookSystem& system,
             const WorkOptions& options) {
    if (options.callback.is_none()) {
        return;
    }
    hooks.every = options.every;
    hooks.observe = [&self, &system, &options](long long done, long long all,
                                               const StepTaken& taken) {
        py::gil_scoped_acquire lock;
        const SimulationState& s = system.State();
        py::dict info;
        info["step"] = system.StepNumber();
        info["done"] = done;
        info["total"] = all;
        info["time"] = s.Time;
        const double n = s.ParticleCount;
        info["kinetic"] = taken.kinetic / n;
        info["potential"] = taken.potential / n;
        info["energy"] = s.StepEnergy / n;
        info["pressure"] = s.StepPressure;
        options.callback(self, info);
    };
}

// The notebook's stop button, looked at on the main thread only (signals reach it alone),
// about every 2000 particle-steps (every step of a large system): a look costs the lock.
void LookForStop(WorkHooks& hooks, int particles) {
    if (PyThread_get_thread_ident() != MainThread()) {
        return;
    }
    hooks.stopEvery = std::max(1, 2000 / std::max(1, particles));
    hooks.stopRequested = [] {
        py::gil_scoped_acquire lock;
        if (PyErr_CheckSignals() != 0) {
            throw py::error_already_set();
        }
        return false;
    };
}

// Each warning at the caller's line, in its kind's category.
void Warn(const std::vector<PlanWarning>& warnings) {
    for (const PlanWarning& w : warnings) {
        const bool equilibrium = w.kind == PlanWarning::Kind::NotInEquilibrium;
        const py::object& category = equilibrium ? Errors().notInEquilibrium : Errors().energyMoved;
        PyObject* const kind =
            w.kind == PlanWarning::Kind::TargetMissed ? PyExc_RuntimeWarning : category.ptr();
        if (PyErr_WarnEx(kind, w.text.c_str(), 1) != 0) {
            throw py::error_already_set();
        }
    }
}

// Raises `type` with `message`, the records finished before it and the step reached.
[[noreturn]] void RaiseWith(const py::object& type, const std::string& message,
                            const py::list& records, long long step) {
    py::object error = type(message);
    error.attr("records") = records;
    error.attr("step") = step;
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

// The work's failure as the module's exception, with the records finished before it.
[[noreturn]] void Raise(std::exception_ptr failure, const NotebookSystem& system,
                        const py::list& done) {
    const std::string& where = system.StoppedAt();
    const std::string kept = ": the state reached is kept (" + std::to_string(py::len(done)) +
                             " finished before it, in the exception's records)";
    try {
        std::rethrow_exception(failure);
    } catch (py::error_already_set& e) {
        if (e.matches(PyExc_KeyboardInterrupt)) {
            RaiseWith(Errors().interrupted, "interrupted at the end of " + where + kept, done,
                      system.StepNumber());
        }
        // An exception whose object takes no attribute passes on without the records.
        if (PyObject_SetAttrString(e.value().ptr(), "records", done.ptr()) != 0) {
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

} // namespace

py::list DoWork(const py::object& self, NotebookSystem& system, const WorkOptions& options,
                long long total, const char* what, const WorkBody& body) {
    const long long N = std::max(system.State().ParticleCount, 1);
    // the largest long long for a plan too long to count its particle-steps
    const long long particleSteps = total > std::numeric_limits<long long>::max() / N
                                        ? std::numeric_limits<long long>::max()
                                        : total * N;
    ProgressBar bar(options.progress, total, particleSteps, what);
    std::vector<PlanWarning> warnings;
    WorkHooks hooks;
    Observe(hooks, self, system, options);
    if (bar.Shown()) {
        hooks.progressEvery = std::max(1LL, total / 200);
        hooks.progress = [&bar](long long done, long long) {
            py::gil_scoped_acquire lock;
            bar.Update(done);
        };
    }
    LookForStop(hooks, system.State().ParticleCount);
    hooks.warn = [&warnings](const PlanWarning& w) { warnings.push_back(w); };
    std::vector<ReportFields> records;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            body(hooks, records);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    // Work of a millisecond or two keeps the interpreter's lock: taking it back between steps
    // would cost more than other threads gain.
    if (particleSteps >= 100000) {
        py::gil_scoped_release unlocked;
        work();
    } else {
        work();
    }
    bar.Close();
    Warn(warnings);
    py::list done = Records(records);
    if (failure) {
        Raise(failure, system, done);
    }
    return done;
}
