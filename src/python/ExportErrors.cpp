/*
 * Creates the module's own exception and warning types and maps the C++ exceptions that leave a
 * binding onto Python ones. ExportErrors fills the one shared ModuleErrors object behind Errors(),
 * then registers Translate, which reads its types back from that object. The types therefore have
 * to be in place before a bound function can throw.
 */
#include "python/ModuleErrors.h"

#include "engine/ArithmeticFault.h"
#include "formats/OutputFile.h"
#include "formats/UsageError.h"
#include "python/NotebookSystem.h"

#include <exception>

namespace py = pybind11;

// Never destroyed: the interpreter may be gone by the time a static would be.
ModuleErrors& Errors() {
    static ModuleErrors* errors = new ModuleErrors;
    return *errors;
}

namespace {

void Translate(std::exception_ptr p) {
    try {
        if (p) {
            // Throwing it again is the way to sort it by type. An exception that no handler here
            // matches leaves Translate, and pybind11 hands it to the next translator.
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
}

} // namespace

void ExportErrors(py::module_& m) {
    ModuleErrors& errors = Errors();
    errors.arithmeticFault =
        py::exception<ArithmeticFault>(m, "ArithmeticFault", PyExc_ArithmeticError);
    errors.arithmeticFault.attr("__doc__") =
        "A floating point fault in the engine, with the window's message (\"Floating point "
        "overflow\" ...); records and step say what was finished and reached.";
    // KeyboardInterrupt lies outside Python's Exception, so an `except Exception` around the work
    // does not swallow the stop.
    errors.interrupted = py::exception<WorkStopped>(m, "Interrupted", PyExc_KeyboardInterrupt);
    errors.interrupted.attr("__doc__") =
        "The work was stopped at the end of a step (the notebook's interrupt); the state reached "
        "is kept. records: the records finished before it; step: the system's step reached.";
    errors.notInEquilibrium =
        py::exception<std::exception>(m, "NotInEquilibriumWarning", PyExc_UserWarning);
    errors.notInEquilibrium.attr("__doc__") =
        "A run or point ended out of equilibrium: the window's message and the numbers behind it.";
    errors.energyMoved = py::exception<std::exception>(m, "EnergyWarning", PyExc_UserWarning);
    errors.energyMoved.attr("__doc__") =
        "A run's total energy moved by more than 5 % of its kinetic energy: it is not conserved.";
    py::register_exception_translator(&Translate);
}
