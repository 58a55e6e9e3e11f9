#pragma once

#include "lab/RunPlan.h"

#include <string>
#include <vector>

// What is wrong with a --temperatures text, in the tool's words, or "" when nothing is: a list
// "0.5,0.75,1.0" or a range "START:END:STEP" (START, START + STEP, ... up to END included),
// each temperature a positive decimal, at most MaxTemperatures of them.
std::string TemperatureListProblem(const std::string& text);

// The temperatures of a text TemperatureListProblem passed; a range's k-th is START + k STEP
// (no sum of steps drifts), its end included where it lies within a billionth of a step.
std::vector<double> TemperatureList(const std::string& text);
