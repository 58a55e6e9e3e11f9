#pragma once

#include "lab/RecordFields.h"
#include "python/NotebookSystem.h"

#include <pybind11/pybind11.h>

#include <functional>
#include <vector>

// The interpreter's main thread (where signals are handled), noted at import.
unsigned long& MainThread();

// The options every long piece of work takes from Python.
struct WorkOptions {
    long long every;
    pybind11::object callback;
    pybind11::object progress;
};

using WorkBody = std::function<void(const WorkHooks&, std::vector<ReportFields>&)>;

// Runs `body` without the interpreter's lock (all but a short piece of work), so that other
// Python threads (and other systems) go on meanwhile; the callback, the progress bar and the
// interrupt check take the lock between steps. Returns the records; on an interrupt, an error in
// the callback or an arithmetic fault, the records finished so far go with the exception as
// `records`. `self` is the caller's own object, handed to the callback.
pybind11::list DoWork(const pybind11::object& self, NotebookSystem& system,
                      const WorkOptions& options, long long total, const char* what,
                      const WorkBody& body);
