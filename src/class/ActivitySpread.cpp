/*
 * Checks a teacher's spread when an activity is made, and later turns a student's arrival number
 * into their value. ValueAt trusts the stored JSON to have passed SpreadProblem: an empty list
 * would make its modulo divide by zero.
 */
#include "class/ActivitySpread.h"

#include "class/ActivityInputs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {

std::string ValuesProblem(const std::string& input, const json& values) {
    if (!values.is_array() || values.empty() || values.size() > MostSpreadValues) {
        return "spread values is not a list of 1 to " + std::to_string(MostSpreadValues) +
               " numbers";
    }
    for (const json& value : values) {
        // Each value is tried as if it were a preset input, so both obey the same rules.
        if (std::string problem = InputsProblem(json{{input, value}}); !problem.empty()) {
            return "spread value " + value.dump() + ": " + problem;
        }
    }
    return {};
}

} // namespace

std::string SpreadProblem(const json& spread, const json& inputs, const json& locked) {
    // Both keys must be known to exist before the const operator[] below, which does not allow for
    // a missing one.
    if (!spread.is_object() || !spread.contains("input") || !spread.contains("values")) {
        return R"(spread is not an object {"input", "values"})";
    }
    const json& input = spread["input"];
    // An input that is not a string equals neither name, so the get below cannot throw.
    if (input != "max_velocity" && input != "density") {
        return R"(spread input is neither "max_velocity" nor "density")";
    }
    const std::string name = input.get<std::string>();
    if (std::find(locked.begin(), locked.end(), input) != locked.end()) {
        return "spread input " + name + " is also locked: each student's own value is locked";
    }
    if (inputs.contains(name)) {
        return "spread input " + name + " also has a value in inputs: each student gets theirs";
    }
    return ValuesProblem(name, spread["values"]);
}

std::optional<SpreadValue> ValueAt(const Activity& activity, std::int64_t arrival) {
    if (activity.spread.empty()) {
        return std::nullopt;
    }
    const json spread = json::parse(activity.spread);
    const json& values = spread.at("values");
    // With three values, arrival 4 gives index 1, the second value.
    const auto k = static_cast<std::size_t>(arrival) % values.size();
    return SpreadValue{spread.at("input").get<std::string>(), values[k].get<double>()};
}
