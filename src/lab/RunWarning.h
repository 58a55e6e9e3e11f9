#pragma once

#include <string>

// A warning a run or a sweep point gives its face: its kind (a face may sort them, as the
// Python module gives each its own category) and its words.
struct RunWarning {
    enum class Kind { NotInEquilibrium, EnergyMoved };
    Kind kind;
    std::string text;
};
