#pragma once

#include "class/ActivityLimits.h"
#include "class/ClassStore.h"

#include <string>

// What an activity allows a hand-in: its locked inputs at their values, a spread's input at
// the student's own value (`assigned`, which a spread activity must carry), its seed where
// it has one for the class, and the server's bounds on the work of a record.
ActivityLimits LimitsOf(const Activity& activity);

// A hand-in's verdict for the store and the API, as JSON: {"reproduced": true or false,
// "verdict": the word, "reason", "rows": [{"verdict", "reason"}]}.
std::string CheckHandin(const Activity& activity, const std::string& record);
