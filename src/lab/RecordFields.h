#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

// A named value of a run's record: none (an empty cell, null in JSON, None in Python), whole
// number, real or text.
using ReportValue = std::variant<std::monostate, long long, double, std::string>;
using ReportFields = std::vector<std::pair<std::string, ReportValue>>;
