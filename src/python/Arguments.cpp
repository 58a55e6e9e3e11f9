/*
 * Turns Python objects into C++ values, or throws the Python exception that tells the caller what
 * to change. Two paths lead out of a check: WrongType for an object of the wrong kind, Refuse for
 * a value outside its range. The integer checks build on WholeNumber and the real ones on Number,
 * and both of these use AsInt, which keeps bools out. The functions keep no state, but they call
 * into Python and so need its lock held.
 */
#include "python/Arguments.h"

#include "engine/PairModel.h"
#include "measure/FullPrecision.h"
#include "texts/RefusalTexts.h"

#include <algorithm>
#include <cmath>

namespace py = pybind11;

namespace {

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// "run() argument 'steps' must be int, not str" (`must` says "must be int").
[[noreturn]] void WrongType(const Argument& arg, py::handle value, const char* must) {
    // Without a name the function stands alone: "System.threads must be int, not str".
    const std::string where = arg.name
                                  ? std::string(arg.function) + "() argument '" + arg.name + "'"
                                  : std::string(arg.function);
    throw py::type_error(where + " " + must + ", not " + TypeName(value));
}

// The name a refusal gives: the argument's, or the attribute's ("threads").
std::string Named(const Argument& arg) {
    if (arg.name) {
        return arg.name;
    }
    const std::string function = arg.function;
    // "System.threads" gives "threads". Without a dot rfind returns npos, and npos + 1 wraps to 0,
    // so the whole text is kept.
    return function.substr(function.rfind('.') + 1);
}

std::string Repr(py::handle value) {
    return py::repr(value);
}

// Python's bool and numpy's (which numpy still lets pass as an index).
bool IsTruth(py::handle value) {
    if (PyBool_Check(value.ptr())) {
        return true;
    }
    // Numpy's bool is recognised by its type's module and name, so numpy itself need not be
    // imported here.
    const py::handle type = py::type::handle_of(value);
    return py::str(type.attr("__module__")).cast<std::string>() == "numpy" &&
           (TypeName(value) == "bool_" || TypeName(value) == "bool");
}

// An int, or anything Python takes as an index (numpy's integers), as a Python int.
std::optional<py::int_> AsInt(py::handle value) {
    // Python's bool is a subclass of int and would pass the index check, so truth values are
    // turned away first.
    if (IsTruth(value) || !PyIndex_Check(value.ptr())) {
        return std::nullopt;
    }
    PyObject* index = PyNumber_Index(value.ptr());
    if (index == nullptr) {
        throw py::error_already_set(); // an __index__ of its own that raised
    }
    // PyNumber_Index returns a new reference: it is taken over here, not counted a second time.
    return py::reinterpret_steal<py::int_>(index);
}

} // namespace

void Refuse(const std::string& name, const std::string& value, const std::string& why) {
    throw py::value_error(name + "=" + value + ": " + why);
}

long long WholeNumber(const Argument& arg, py::handle value) {
    // Beyond +-2^62 every range refuses it: the farther are taken as that.
    constexpr long long Far = 4611686018427387904LL;
    if (const std::optional<py::int_> i = AsInt(value)) {
        int overflow = 0;
        const long long whole = PyLong_AsLongLongAndOverflow(i->ptr(), &overflow);
        // On overflow Python sets the flag to -1 or 1, which gives the bound its sign: 10^30
        // becomes 2^62, -10^30 becomes -2^62.
        return overflow != 0 ? overflow * Far : std::clamp(whole, -Far, Far);
    }
    if (!PyFloat_Check(value.ptr())) {
        WrongType(arg, value, "must be int");
    }
    const double real = PyFloat_AsDouble(value.ptr());
    // Infinity equals its own floor, so the finite test is needed beside the comparison.
    if (!std::isfinite(real) || real != std::floor(real)) {
        Refuse(Named(arg), Repr(value), "give a whole number");
    }
    // 2^62 is exact as a double, so after the clamp the cast cannot leave the range of long long:
    // 1e300 becomes 2^62.
    return static_cast<long long>(std::clamp(real, -double(Far), double(Far)));
}

int Whole(const Argument& arg, py::handle value, long long low, long long high,
          const std::string& why) {
    const long long whole = WholeNumber(arg, value);
    // The test runs on the long long, before it is narrowed. `low` and `high` must themselves fit
    // an int (MaxWhole at most), or the cast below would change the value.
    if (whole < low || whole > high) {
        Refuse(Named(arg), Repr(value), why);
    }
    return static_cast<int>(whole);
}

double Number(const Argument& arg, py::handle value) {
    // Takes subclasses of float too, numpy's float64 among them. nan and inf pass: a caller that
    // cannot use them must refuse them itself, as Positive does.
    if (PyFloat_Check(value.ptr())) {
        return PyFloat_AsDouble(value.ptr());
    }
    const std::optional<py::int_> i = AsInt(value);
    if (!i) {
        WrongType(arg, value, "must be float");
    }
    const double real = PyLong_AsDouble(i->ptr());
    // -1.0 is also the honest result for the int -1, so only the error flag tells the two apart.
    if (real == -1.0 && PyErr_Occurred()) { // an int beyond any float
        // The pending error must go before the next Python call. The int's sign then picks the
        // infinity, which Positive refuses with a ValueError.
        PyErr_Clear();
        return PyObject_RichCompareBool(i->ptr(), py::int_(0).ptr(), Py_LT) == 1 ? -HUGE_VAL
                                                                                 : HUGE_VAL;
    }
    return real;
}

double Positive(const Argument& arg, py::handle value) {
    const double real = Number(arg, value);
    // The text shows the converted number: -3 is reported as -3.0, and an int too large for a
    // float as inf.
    const std::string text = py::repr(py::float_(real));
    // nan <= 0 is false, so nan needs a test of its own.
    if (std::isnan(real) || real <= 0) {
        Refuse(Named(arg), text, AllInputsPositive);
    }
    if (std::isinf(real)) {
        Refuse(Named(arg), text, "too large or too small for a number");
    }
    return real;
}

std::string BeyondCutOff(const std::string& name, double radius) {
    // A radius equal to the cut-off is accepted.
    if (!(radius > CutOffDistance)) {
        return {};
    }
    // A pair kept apart that far never comes within the potential's reach.
    return name + ": " + FullPrecision(radius) + " is beyond the cut-off " +
           FullPrecision(CutOffDistance) +
           " of the Lennard-Jones potential: the hard core keeps every pair out of the "
           "potential's reach, so the runs measure hard disks, not a Lennard-Jones fluid; "
           "a radius up to " +
           FullPrecision(CutOffDistance) + " keeps the fluid";
}

double CoreRadius(const Argument& arg, py::handle value) {
    const double radius = Positive(arg, value);
    const std::string beyond = BeyondCutOff(Named(arg), radius);
    if (!beyond.empty()) {
        // The sentence already begins with the argument's name, so it does not go through Refuse,
        // which would put name=value before it.
        throw py::value_error(beyond);
    }
    return radius;
}

std::optional<std::vector<double>> PositiveNumbers(const Argument& arg, py::handle value) {
    if (value.is_none()) {
        return std::nullopt;
    }
    // str and bytes are sequences to Python as well. They are refused whole, before the loop would
    // complain about a single character.
    if (!PySequence_Check(value.ptr()) || py::isinstance<py::str>(value) ||
        py::isinstance<py::bytes>(value)) {
        WrongType(arg, value, "must be a sequence of floats or None");
    }
    std::vector<double> numbers;
    for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
        // Checked ahead of Positive, so that the message speaks of what the sequence must hold. An
        // empty sequence gives an empty vector, which stays distinct from the nullopt of None.
        if (!PyFloat_Check(item.ptr()) && !AsInt(item)) {
            WrongType(arg, item, "must hold floats");
        }
        numbers.push_back(Positive(arg, item));
    }
    return numbers;
}

namespace {
// A bool, or the int 0 or 1 that Python's True and False equal.
std::optional<bool> AsTruth(py::handle value) {
    if (IsTruth(value)) {
        return PyObject_IsTrue(value.ptr()) == 1;
    }
    if (PyLong_Check(value.ptr())) {
        int overflow = 0;
        const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        // An int too large for long long comes back as -1, so it is neither 0 nor 1 and needs no
        // look at `overflow`.
        if (whole == 0 || whole == 1) {
            return whole == 1;
        }
    }
    return std::nullopt;
}
} // namespace

bool Truth(const Argument& arg, py::handle value) {
    const std::optional<bool> truth = AsTruth(value);
    if (!truth) {
        WrongType(arg, value, "must be bool");
    }
    return *truth;
}

std::optional<bool> TruthOrNone(const Argument& arg, py::handle value) {
    if (value.is_none()) {
        return std::nullopt;
    }
    const std::optional<bool> truth = AsTruth(value);
    if (!truth) {
        WrongType(arg, value, "must be bool or None");
    }
    return truth;
}

py::object CallableOrNone(const Argument& arg, py::handle value) {
    if (!value.is_none() && PyCallable_Check(value.ptr()) == 0) {
        WrongType(arg, value, "must be callable or None");
    }
    // None comes back as the None object, not as a null one: callers test is_none().
    return py::reinterpret_borrow<py::object>(value);
}

int Threads(const Argument& arg, py::handle threads) {
    constexpr long long MaxThreads = 256;
    return Whole(arg, threads, 1, MaxThreads, "give a number of threads from 1 to 256");
}

std::string Path(const Argument& arg, py::handle path) {
    const bool pathLike = py::isinstance<py::str>(path) || py::isinstance<py::bytes>(path) ||
                          py::hasattr(path, "__fspath__");
    if (!pathLike) {
        WrongType(arg, path, "must be str, bytes or os.PathLike");
    }
    // fsencode gives Python bytes, which the cast copies unchanged into the string, so a file name
    // that is not valid UTF-8 survives.
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}
