#pragma once

#include "run/Report.h"

#include <cstddef>
#include <vector>

// The standard error of the mean of `values`, from block averages: for blocks of 1, 2, 4,
// ... values (at least 4 blocks), the standard deviation of the block means over the
// square root of their number; the largest of these, so that correlated values are not
// over-trusted. NaN for fewer than 2 values.
double BlockStandardError(const std::vector<double>& values);

// The "mean" and "stderr" rows of a group of report rows: every column that holds numbers,
// but the first (the row's number), over the rows after the first `discard`. The columns
// named in `keep` take the first row's value in both (a sweep's velocity bound).
std::vector<ReportFields> SummaryRows(const std::vector<ReportFields>& rows, std::size_t discard,
                                      const std::vector<std::string>& keep);
