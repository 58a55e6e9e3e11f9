#pragma once

#include <pybind11/pybind11.h>

// Adds ljlab.System, the binding of NotebookSystem, to `m`.
void ExportSystem(pybind11::module_& m);
