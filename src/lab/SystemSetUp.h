#pragma once

#include "engine/System.h"

#include <string>

struct SimulationState;
struct StateFileData;

// The window's first texts, read as the window reads them: the default inputs of every face
// without fields (ljlab-run, the Python module).
SystemInputs DesignInputs();

// What a face calls its inputs in messages: ljlab-run's options, the module's arguments.
struct InputNames {
    std::string particles, density, radius, timeStep, maxVelocity, view;
};
InputNames OptionNames();   // "--particles", "--time-step", ...
InputNames ArgumentNames(); // "particles", "time_step", ...

// Which inputs a face was given (a loaded state takes the others from its file).
struct GivenInputs {
    bool particles = false, density = false, radius = false, timeStep = false;
    bool maxVelocity = false, view = false;
};

// Builds the lattice as the window's Initial Configuration does. A geometry the inputs cannot
// give (a box side of 0 or beyond the whole numbers, too few particles for a row) is refused
// with what caused it (UsageError); other arithmetic faults pass on.
void SetUpLattice(SimulationState& s, const SystemInputs& inputs, int viewWidth, int viewHeight,
                  const InputNames& names);

// Puts a read state file's particles into `s`, with the inputs it was made with unless
// `given` says the face's own stand (a contradiction of the file is refused, UsageError).
// Returns whether a density was given (by the file or the face); without one the file's
// own N/(Lx Ly) stands in.
bool SetUpFromState(SimulationState& s, const StateFileData& data, const std::string& path,
                    const SystemInputs& inputs, int viewWidth, int viewHeight,
                    const GivenInputs& given, const InputNames& names);
