#pragma once

#include <string>

struct SimulationState;

// The simulation state's particles as a state file: comment lines naming the program that
// wrote it and the inputs the state was made with ("# density X", radius, time_step,
// max_velocity, view WxH, and the time reached), then "N Lx Ly", then N lines "x y vx vy ax ay",
// every number in the fewest digits that read back exactly. Readers skip lines that
// start with '#'. `program` names the writer in the first line ("ljlab-run 0.1.0").
std::string StateFileText(const SimulationState& s, const std::string& program);
