#pragma once

#include "class/ClassStore.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

// A spread: one input of the activity (max_velocity or density) that each student gets a
// value of their own for, from the teacher's list in turn, so that the class fills one P-T
// chart. Stored as {"input": name, "values": [numbers]}.
inline constexpr std::size_t MostSpreadValues = 300;

// What is wrong with a spread, or "" when nothing is: its input is max_velocity or density,
// neither locked nor preset (each student's own value stands for both), and it has 1 to
// MostSpreadValues values, each one the input's range takes.
std::string SpreadProblem(const nlohmann::json& spread, const nlohmann::json& inputs,
                          const nlohmann::json& locked);

// One student's value of the spread's input.
struct SpreadValue {
    std::string input;
    double value = 0;
};
// The value of the student who came `arrival`-th (from 0), the list begun again after its
// end; none when the activity has no spread.
std::optional<SpreadValue> ValueAt(const Activity& activity, std::int64_t arrival);
