#pragma once

#include <pybind11/pybind11.h>

// The Python exceptions and warnings of the module, made once at import by ExportErrors.
struct ModuleErrors {
    pybind11::object arithmeticFault, interrupted, notInEquilibrium, energyMoved;
};
ModuleErrors& Errors();

// Adds the exceptions and warnings to `m`, and the translation of the engine's and the
// files' exceptions into them.
void ExportErrors(pybind11::module_& m);
