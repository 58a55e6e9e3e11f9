/*
 * Turns result records and named columns into Python lists, dicts and numpy arrays. Records sends
 * each field through Value, which picks the Python type from the variant's alternative and, for
 * two verdicts, from the key. The caller must hold the interpreter's lock, since Python objects
 * are created throughout.
 */
#include "python/Records.h"

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace {

py::object Value(const std::string& key, const ReportValue& v) {
    if (std::holds_alternative<std::monostate>(v)) {
        return py::none();
    }
    if (const long long* whole = std::get_if<long long>(&v)) {
        // The verdicts are truths in Python; ljlab-run's columns print them as 0 and 1.
        if (key == "equilibrium" || key == "energy_warning") {
            return py::bool_(*whole != 0);
        }
        return py::int_(*whole);
    }
    if (const double* real = std::get_if<double>(&v)) {
        return py::float_(*real);
    }
    // Text is the alternative left here; std::get would throw on another one.
    return py::str(std::get<std::string>(v));
}

} // namespace

py::list Records(const std::vector<ReportFields>& records) {
    py::list list;
    for (const ReportFields& record : records) {
        py::dict d;
        for (const auto& [key, value] : record) {
            d[py::str(key)] = Value(key, value);
        }
        list.append(d);
    }
    return list;
}

py::dict ColumnsDict(const Columns& c) {
    py::dict d;
    for (std::size_t k = 0; k < c.names.size(); ++k) {
        // Without a base object array_t copies the numbers, so the arrays outlive `c`. `values`
        // needs an entry for each name.
        d[py::str(c.names[k])] =
            py::array_t<double>(py::ssize_t(c.values[k].size()), c.values[k].data());
    }
    return d;
}
