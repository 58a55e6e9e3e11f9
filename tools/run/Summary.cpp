#include "run/Summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) {
        sum += x;
    }
    return sum / static_cast<double>(v.size());
}

// Standard deviation of the mean of independent values: s / sqrt(n), s with n - 1.
double PlainStandardError(const std::vector<double>& v) {
    const double mean = Mean(v);
    double squares = 0;
    for (const double x : v) {
        squares += (x - mean) * (x - mean);
    }
    const double n = static_cast<double>(v.size());
    return std::sqrt(squares / (n - 1) / n);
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

double BlockStandardError(const std::vector<double>& values) {
    if (values.size() < 2) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double largest = PlainStandardError(values);
    for (std::size_t block = 2; values.size() / block >= 4; block *= 2) {
        std::vector<double> means;
        for (std::size_t start = 0; start + block <= values.size(); start += block) {
            means.push_back(Mean({values.begin() + static_cast<std::ptrdiff_t>(start),
                                  values.begin() + static_cast<std::ptrdiff_t>(start + block)}));
        }
        largest = std::max(largest, PlainStandardError(means));
    }
    return largest;
}

std::vector<ReportFields> SummaryRows(const std::vector<ReportFields>& rows, std::size_t discard,
                                      const std::vector<std::string>& keep) {
    if (rows.empty()) {
        return {};
    }
    ReportFields mean, error;
    const ReportFields& first = rows.front();
    for (std::size_t column = 0; column < first.size(); ++column) {
        const std::string& name = first[column].first;
        if (column == 0 || std::find(keep.begin(), keep.end(), name) != keep.end()) {
            const ReportValue value = column == 0 ? ReportValue{} : first[column].second;
            mean.push_back({name, value});
            error.push_back({name, value});
            continue;
        }
        std::vector<double> values;
        for (std::size_t r = discard; r < rows.size(); ++r) {
            if (const std::optional<double> v = Number(rows[r][column].second)) {
                values.push_back(*v);
            }
        }
        const double se = BlockStandardError(values);
        mean.push_back({name, values.empty() ? ReportValue{} : ReportValue{Mean(values)}});
        error.push_back({name, std::isnan(se) ? ReportValue{} : ReportValue{se}});
    }
    return {mean, error};
}
