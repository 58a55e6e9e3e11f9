#pragma once

#include "class/ClassStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Each student's own value of an activity's spread, by their name.
using StudentValues = std::map<std::string, double>;

// The class's table: every row of every hand-in's lab record, after the student, the
// hand-in's id and time and its verdict; one header, the lab record's own after those four.
// With a spread's `assigned` values, a last column `assigned` holds the student's (empty for
// a student without one).
std::string ClassCsv(const std::vector<Handin>& handins,
                     const std::optional<StudentValues>& assigned = std::nullopt);
