/*
 * Checks an activity's preset inputs and locked names against one table of ranges, and returns the
 * first problem found as text. InputsProblem looks each key up and then tests its value.
 * LockedProblem shares the lookup but asks only that a locked name has an entry in inputs, so
 * judging that entry's value is left to InputsProblem.
 */
#include "class/ActivityInputs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const InputRange* RangeOf(const std::string& name) {
    const auto* found = std::find_if(std::begin(ActivityInputRanges), std::end(ActivityInputRanges),
                                     [&](const InputRange& r) { return name == r.name; });
    return found == std::end(ActivityInputRanges) ? nullptr : found;
}

std::string ValueProblem(const InputRange& range, const nlohmann::json& value) {
    if (!value.is_number()) {
        return std::string("input ") + range.name + " is not a number";
    }
    const double v = value.get<double>();
    // An open low end refuses the bound itself: density 0 fails, while radius 0 passes.
    const bool below = range.lowOpen ? v <= range.low : v < range.low;
    // NaN compares false with both bounds, so only the finiteness test stops it.
    if (!std::isfinite(v) || below || v > range.high) {
        return std::string("input ") + range.name + " is outside " +
               nlohmann::json(range.low).dump() + " to " + nlohmann::json(range.high).dump();
    }
    if (range.whole && v != std::floor(v)) {
        return std::string("input ") + range.name + " is not a whole number";
    }
    return {};
}

} // namespace

std::string InputsProblem(const nlohmann::json& inputs) {
    if (!inputs.is_object()) {
        return "inputs is not an object";
    }
    // Inputs left out are not reported, so an empty object passes.
    for (const auto& [name, value] : inputs.items()) {
        const InputRange* range = RangeOf(name);
        if (range == nullptr) {
            return "unknown input " + nlohmann::json(name).dump();
        }
        if (std::string problem = ValueProblem(*range, value); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

std::string LockedProblem(const nlohmann::json& locked, const nlohmann::json& inputs) {
    if (!locked.is_array()) {
        return "locked is not a list of input names";
    }
    for (const auto& name : locked) {
        // The type test comes first because get<std::string>() throws on a value that is not a
        // string.
        if (!name.is_string() || RangeOf(name.get<std::string>()) == nullptr) {
            return "locked names an unknown input " + name.dump();
        }
        if (!inputs.contains(name.get<std::string>())) {
            return "locked input " + name.dump() + " has no value in inputs";
        }
    }
    return {};
}
