#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

// The checks of the module's arguments, each taken as a Python object and converted here: a
// wrong type is a one-line TypeError "run() argument 'steps' must be int, not str"; a refused
// value a ValueError "name=value: why", in the window's words where the window refuses the same.
inline constexpr long long MaxWhole = 2147483647;

// Where an argument is given: `function` ("run", "System") and the argument's `name`; an
// attribute has the function "System.threads" and no name.
struct Argument {
    const char* function;
    const char* name = nullptr;
};

// An argument as Python gave it, any object, for the functions below to check; `Kind::name`
// is what help()'s signatures call it.
template <class Kind> struct Given {
    pybind11::object object;
    operator pybind11::handle() const { return object; }
};
#define LJLAB_KIND(Type, text)                                                                     \
    struct Type##Kind {                                                                            \
        static constexpr auto name = pybind11::detail::const_name(text);                           \
    };                                                                                             \
    using Given##Type = Given<Type##Kind>
LJLAB_KIND(Int, "int");
LJLAB_KIND(IntOrNone, "Optional[int]");
LJLAB_KIND(Float, "float");
LJLAB_KIND(FloatOrNone, "Optional[float]");
LJLAB_KIND(Floats, "Optional[Sequence[float]]");
LJLAB_KIND(Bool, "bool");
LJLAB_KIND(BoolOrNone, "Optional[bool]");
LJLAB_KIND(Callable, "Optional[Callable]");
LJLAB_KIND(Path, "Union[str, bytes, os.PathLike]");
LJLAB_KIND(PathOrNone, "Union[str, bytes, os.PathLike, None]");
#undef LJLAB_KIND

namespace pybind11::detail {
// Takes every object: the type is checked by the module's own functions, in one line.
template <class Kind> struct type_caster<Given<Kind>> {
    PYBIND11_TYPE_CASTER(Given<Kind>, Kind::name);
    bool load(handle source, bool) {
        value.object = reinterpret_borrow<object>(source);
        return true;
    }
    static handle cast(const Given<Kind>& given, return_value_policy, handle) {
        return given.object.inc_ref();
    }
};
} // namespace pybind11::detail

[[noreturn]] void Refuse(const std::string& name, const std::string& value, const std::string& why);
// A whole number: an int (not a bool), or a float that is whole (1e5 is 100000); 100.5, nan
// and inf are refused as not whole. Beyond +-2^62, that bound.
long long WholeNumber(const Argument& arg, pybind11::handle value);
// A whole number within low..high, else refused with `why`.
int Whole(const Argument& arg, pybind11::handle value, long long low, long long high,
          const std::string& why);
// A number (an int or a float, not a bool).
double Number(const Argument& arg, pybind11::handle value);
// A positive, finite number.
double Positive(const Argument& arg, pybind11::handle value);
// Why a hard-core radius is beyond the cut-off of the pair potential; empty when it is not.
std::string BeyondCutOff(const std::string& name, double radius);
// A hard-core radius: positive, and not beyond the cut-off of the pair potential.
double CoreRadius(const Argument& arg, pybind11::handle value);
// Positive numbers, from a sequence of numbers; none for None.
std::optional<std::vector<double>> PositiveNumbers(const Argument& arg, pybind11::handle value);
// True or False (numpy's too, or 1 and 0).
bool Truth(const Argument& arg, pybind11::handle value);
// True, False or None.
std::optional<bool> TruthOrNone(const Argument& arg, pybind11::handle value);
// A callable, or None.
pybind11::object CallableOrNone(const Argument& arg, pybind11::handle value);
int Threads(const Argument& arg, pybind11::handle threads); // 1 to 256
// The file system's bytes of a str, bytes or os.PathLike path (os.fsencode: b'x.state'
// names x.state).
std::string Path(const Argument& arg, pybind11::handle path);
