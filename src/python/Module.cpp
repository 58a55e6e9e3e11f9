// The Python face: the module ljlab._ljlab, a thin layer of arguments, arrays, exceptions and
// the interpreter's lock over NotebookSystem. Each class is exported beside its binding.
#include "python/Docstrings.h"
#include "python/ExportSystem.h"
#include "python/ModuleErrors.h"
#include "python/Work.h"

#include "formats/FileWait.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace {

// A save left waiting for a FIFO's reader ends on the notebook's interrupt (Python's
// handler cuts the wait short; its exception is raised).
bool SaveInterrupted() {
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
    return false;
}

} // namespace

PYBIND11_MODULE(_ljlab, m) {
    m.doc() = ModuleDoc;
    m.attr("__version__") = LJLAB_VERSION;
    MainThread() =
        py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    ExportErrors(m);
    SetFileWaitStopCheck(&SaveInterrupted);
    ExportSystem(m);
}
