#pragma once

#include "engine/ParticleArray.h"
#include "engine/PeriodicWrap.h" // IntoBox: a position read comes into the box
#include "formats/StateText.h"

#include <optional>
#include <string>
#include <vector>

// The inputs a state file was made with, from its comment lines ("# density 0.8").
struct StateFileInputs {
    std::optional<double> density, radius, timeStep, maxVelocity;
    std::optional<double> time; // the simulated time reached, which Total Time continues
    std::optional<int> viewWidth, viewHeight;
};

// A state file's contents, checked.
struct StateFileData {
    int n = 0, width = 0, height = 0;
    ParticleArray x, y, vx, vy, ax, ay;
    StateFileInputs inputs;
    bool accelerationsGiven = true; // false when a line had four numbers (x y vx vy)
    std::vector<int> lines;         // each particle's line in the file
    std::string name;               // the file, for messages
};

// Longest line and most lines a state file may have: a file beyond them is refused before
// it is read further (a few hundred KiB at most are read, whatever the file is).
inline constexpr std::size_t MaxStateLineLength = 512;
inline constexpr int MaxStateExtraLines = 64; // comments and blank lines

// Checks a state file's text (`name` names it in messages): count 1 to MaxToolParticles, box sides
// of at least 1, finite numbers; a position outside the box is brought into it (IntoBox), a
// UTF-8 byte-order mark at the start is skipped. Lines of four numbers have zero
// accelerations. Throws UsageError naming the file and the line.
StateFileData ParseStateText(const std::string& text, const std::string& name);

// Reads and checks a state file, line by line within the bounds above; a directory, an
// unreadable file, an over-long line or too many lines are refused (UsageError).
// `what` begins every message ("--load-state: " for ljlab-run's option); `name` names the
// file in them (the page's worker reads a copy of the file the student chose).
StateFileData ReadStateFile(const std::string& path, const std::string& what,
                            const std::string& name);
// The same, the messages naming the path.
inline StateFileData ReadStateFile(const std::string& path,
                                   const std::string& what = std::string("--load-state: ")) {
    return ReadStateFile(path, what, path);
}

// Replaces the particles, the count and the box of state `s` with the file's,
// sets the time to the file's (0 without one), zeroes the run accumulators, and sets the initial
// energies from the loaded particles as a new configuration would. A file of four columns gets
// the accelerations a force pass gives its positions. Two particles at one point of the periodic
// box (x and x + Lx are one) are refused (UsageError naming both lines); an arithmetic fault leaves
// the state untouched.
void ApplyState(SimulationState& s, const StateFileData& data);

// ParseStateText then ApplyState.
void LoadStateText(SimulationState& s, const std::string& text, const std::string& name);

// Why a state file of `s` would not load back with the inputs it names (empty when it would):
// a number that is not finite, two particles at one point of the periodic box (positions far
// outside it keep too few digits to tell them apart), or energies beyond the doubles. The
// faces refuse to write such a file (a state after an arithmetic fault or a blow-up).
std::string UnloadableStateProblem(const SimulationState& s);
