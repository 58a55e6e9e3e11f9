#pragma once

#include <pybind11/pybind11.h>

#include <string>

// The checks of the module's arguments: each refusal is a ValueError "name=value: why", in
// the window's words where the window refuses the same.
inline constexpr long long MaxWhole = 2147483647;

[[noreturn]] void Refuse(const std::string& name, const std::string& value, const std::string& why);
// `value` within low..high, else refused with `why`.
int Whole(const char* name, long long value, long long low, long long high, const std::string& why);
// A positive, finite `value`.
double Positive(const char* name, double value);
int Threads(long long threads); // 1 to 256
// A path-like object's path (os.fspath).
std::string Path(const pybind11::object& path);
