#pragma once

#include <string>

// The simulation state's particles as text: "N Lx Ly", then N lines "x y vx vy ax ay",
// every number with 17 significant digits so that it reads back exactly.
std::string StateFileText();

// Replaces the particles, the count and the box of the simulation state with those of a
// state file, zeroes the time and the run accumulators, and sets the initial energies
// from the loaded particles as a new configuration would. Lines of four numbers start
// from zero accelerations. Throws UsageError naming the file and the line for anything
// that does not check out (count 1 to 250, box sides of at least 1, finite numbers,
// positions inside the box); the state is not touched then.
void LoadStateFile(const std::string& path);

// The same check and load from text already read (`name` names it in messages).
void LoadStateText(const std::string& text, const std::string& name);
