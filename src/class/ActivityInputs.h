#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

// The inputs an activity may preset, by the names of ljlab-run and the Python module, each
// with the range the class server accepts (whole numbers where the window takes them).
struct InputRange {
    const char* name;
    double low;
    double high;
    bool whole;
    bool lowOpen; // the low end itself refused (a density of 0)
};
inline constexpr InputRange ActivityInputRanges[] = {
    {"particles", 2, 250, true, false},    {"density", 0, 2, false, true},
    {"radius", 0, 2, false, false},        {"time_step", 0, 0.05, false, true},
    {"max_velocity", 0, 100, false, true}, {"steps", 1, 1e6, true, false},
    {"equilibrate", 1, 1e5, true, false},  {"temperature", 0, 100, false, true},
};

// What is wrong with an activity's inputs object or its locked list, or "" when nothing is.
std::string InputsProblem(const nlohmann::json& inputs);
std::string LockedProblem(const nlohmann::json& locked, const nlohmann::json& inputs);
