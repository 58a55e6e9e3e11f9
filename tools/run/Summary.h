#pragma once

#include "run/Report.h"

#include <cstddef>
#include <vector>

#include <string>

// How the rows of a group came about: one after another from one system (consecutive runs,
// whose means may be correlated), or each from a configuration of its own (a sweep's
// repeated systems, independent by construction).
enum class RowOrder { Consecutive, Independent };

// The "mean" and "stderr" rows of a group of report rows: every column that holds numbers,
// but the first (the row's number), over the rows after the first `discard`. The columns
// named in `keep` take the first row's value in both (a sweep's velocity bound). The error
// of consecutive rows is that of a run's steps (measure/MeanError: none below about 15
// correlation times of rows); of independent rows, the plain standard error. The stderr
// row's pressure_se_status gives the standing of the pressure's error.
std::vector<ReportFields> SummaryRows(const std::vector<ReportFields>& rows, std::size_t discard,
                                      const std::vector<std::string>& keep, RowOrder order);
