#pragma once

#include "lab/RecordFields.h"
#include "python/NotebookSystem.h"

#include <pybind11/pybind11.h>

#include <vector>

// The records of runs and points as a list of dicts (the verdicts as truths), and a
// distribution's columns as a dict of numpy arrays.
pybind11::list Records(const std::vector<ReportFields>& records);
pybind11::dict ColumnsDict(const Columns& columns);
