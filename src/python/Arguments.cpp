#include "python/Arguments.h"

#include "texts/RefusalTexts.h"

#include <cmath>

namespace py = pybind11;

void Refuse(const std::string& name, const std::string& value, const std::string& why) {
    throw py::value_error(name + "=" + value + ": " + why);
}

int Whole(const char* name, long long value, long long low, long long high,
          const std::string& why) {
    if (value < low || value > high) {
        Refuse(name, std::to_string(value), why);
    }
    return static_cast<int>(value);
}

double Positive(const char* name, double value) {
    const std::string text = py::repr(py::float_(value));
    if (std::isnan(value) || value <= 0) {
        Refuse(name, text, AllInputsPositive);
    }
    if (std::isinf(value)) {
        Refuse(name, text, "too large or too small for a number");
    }
    return value;
}

int Threads(long long threads) {
    constexpr long long MaxThreads = 256;
    return Whole("threads", threads, 1, MaxThreads, "give a number of threads from 1 to 256");
}

std::string Path(const py::object& path) {
    return py::str(py::module_::import("os").attr("fspath")(path));
}
