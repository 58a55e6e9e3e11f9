/*
 * Condenses a group of report rows into two, one of means and one of standard errors. Each column
 * is handled by itself: the first is left empty, those in `keep` are copied, and the rest are
 * averaged over the rows after `discard`. The columns are taken from the first row, so the others
 * must have the same layout.
 */
#include "run/Summary.h"

#include "measure/MeanError.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Needs at least one value, as it divides by the count; the caller checks for that.
double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) {
        sum += x;
    }
    return sum / static_cast<double>(v.size());
}

std::optional<double> Number(const ReportValue& value) {
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* whole = std::get_if<long long>(&value)) {
        return static_cast<double>(*whole);
    }
    return std::nullopt;
}

} // namespace

std::vector<ReportFields> SummaryRows(const std::vector<ReportFields>& rows, std::size_t discard,
                                      const std::vector<std::string>& keep, RowOrder order) {
    if (rows.empty()) {
        return {};
    }
    ReportFields mean, error;
    ErrorStanding pressureStanding = ErrorStanding::TooShort;
    const ReportFields& first = rows.front();
    for (std::size_t column = 0; column < first.size(); ++column) {
        const std::string& name = first[column].first;
        if (column == 0 || std::find(keep.begin(), keep.end(), name) != keep.end()) {
            // The kept value is that of the very first row, even when `discard` leaves this row
            // out of the means.
            const ReportValue value = column == 0 ? ReportValue{} : first[column].second;
            mean.push_back({name, value});
            error.push_back({name, value});
            continue;
        }
        std::vector<double> values;
        // With `discard` 1, the values 9, 1, 2, 3 give a mean of 2. If nothing is left, or the
        // column holds text, `values` stays empty and so does the mean's cell.
        for (std::size_t r = discard; r < rows.size(); ++r) {
            if (const std::optional<double> v = Number(rows[r][column].second)) {
                values.push_back(*v);
            }
        }
        const MeanError e = order == RowOrder::Consecutive ? EstimateMeanError(values)
                                                           : IndependentMeanError(values);
        if (name == "pressure") {
            pressureStanding = e.Standing;
        }
        const double se = e.StandardError;
        mean.push_back({name, values.empty() ? ReportValue{} : ReportValue{Mean(values)}});
        // NaN means that no error could be given, and is shown as an empty cell.
        error.push_back({name, std::isnan(se) ? ReportValue{} : ReportValue{se}});
    }
    // Filled in after the loop, because the standing is known once the pressure column has been
    // handled, wherever the status column lies.
    for (auto& [name, value] : error) {
        if (name == "pressure_se_status") {
            value = std::string(StandingWord(pressureStanding));
        }
    }
    return {mean, error};
}
