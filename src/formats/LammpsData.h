#pragma once

#include <string>

struct SimulationState;

// The simulation state's particles as a LAMMPS data file (atom_style atomic): the 2D box
// with z from -0.5 to 0.5, one atom type of mass 1, Atoms and Velocities sections, every
// number in the fewest digits that read back exactly.
std::string LammpsDataText(const SimulationState& s);

// A LAMMPS input script that continues the system of `dataFile` (written beside it by
// --save-lammps-data): 2d, units lj, lj/cut 2.0 unshifted, NVE velocity Verlet, the same
// time step, thermo output of temperature, potential energy and pressure, `steps` steps.
std::string LammpsInputText(const SimulationState& s, const std::string& dataFile,
                            const std::string& scriptFile, long long steps);
